// SPDX-License-Identifier: MIT
// How long two programs take to show their first window, measured from outside on an X server:
// from the moment a program is started to the last drawing of the first window it maps, taken
// from the X DAMAGE extension. The two are started in turn, so that a slower spell of the machine
// falls on both alike, and the medians and their ratio are printed.
//
//   startup_bench [--runs N] [--quiet MS] [--each] -- COMMAND [ARG...] -- BASELINE [ARG...]
//
// --each prints every run's figures as well. A drawing is the last one once the window has stayed
// untouched for the quiet time (300 ms unless told); the program is then ended and the next one
// started.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct Sample {
    double firstDrawing; // ms from the start to the first drawing of the first window
    double lastDrawing;  // ms to the last one before the window stayed still
    int drawings;
};

struct Options {
    int runs = 30;
    int quietMs = 300;
    bool each = false;
    std::vector<std::string> command;
    std::vector<std::string> baseline;
};

class XServer {
public:
    XServer() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot open the display (is DISPLAY set?)");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The version has to be asked for before the extension takes any other request.
        std::free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~XServer() { xcb_disconnect(connection_); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Every top-level window gets a damage record as soon as it is created: it is drawn only after
    // it is mapped and exposed, which is later.
    void WatchDrawing(xcb_window_t window) {
        xcb_damage_create(connection_, xcb_generate_id(connection_), window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
    }

    // The next event, or none when the deadline passes first.
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> Next(Clock::time_point deadline) {
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
                return {event, &std::free};
            if (xcb_connection_has_error(connection_))
                throw std::runtime_error("the X connection broke");
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return {nullptr, &std::free};
            pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&descriptor, 1, static_cast<int>(left.count()));
        }
    }

    std::uint8_t DamageEvent() const { return damageEvent_; }
    xcb_window_t Root() const { return root_; }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
};

pid_t Start(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
    if (error != 0)
        throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(error));
    return child;
}

bool HasEnded(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == child;
}

Sample Measure(XServer& x, const std::vector<std::string>& command, int quietMs) {
    const auto quiet = std::chrono::milliseconds(quietMs);
    const Clock::time_point started = Clock::now();
    const pid_t child = Start(command);

    xcb_window_t shown = XCB_NONE;
    std::optional<Clock::time_point> first;
    Clock::time_point last{};
    int drawings = 0;
    const Clock::time_point giveUp = started + std::chrono::seconds(20);
    for (;;) {
        const Clock::time_point deadline = first ? last + quiet : giveUp;
        auto event = x.Next(deadline);
        const Clock::time_point now = Clock::now();
        if (!event) {
            if (first)
                break;
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            throw std::runtime_error(command[0] + " drew no window within 20 s");
        }
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            if (created->parent == x.Root())
                x.WatchDrawing(created->window);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (shown == XCB_NONE && mapped->event == x.Root())
                shown = mapped->window;
        } else if (type == x.DamageEvent()) {
            const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            if (shown != XCB_NONE && damage->drawable == shown) {
                if (!first)
                    first = now;
                last = now;
                ++drawings;
            }
        }
        if (!first && HasEnded(child))
            throw std::runtime_error(command[0] + " ended before it drew a window");
    }

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    // The window goes with the program's connection; its last events are read here, not taken
    // for the next program's.
    for (;;) {
        auto event = x.Next(Clock::now() + std::chrono::seconds(2));
        if (!event)
            break;
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
            reinterpret_cast<xcb_destroy_notify_event_t*>(event.get())->window == shown)
            break;
    }
    return {Milliseconds(*first - started).count(), Milliseconds(last - started).count(), drawings};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

std::optional<Options> Parse(int argc, char* argv[]) {
    Options options;
    int index = 1;
    for (; index < argc && std::strcmp(argv[index], "--") != 0; ++index) {
        if (std::strcmp(argv[index], "--each") == 0) {
            options.each = true;
            continue;
        }
        if (index + 1 >= argc)
            return std::nullopt;
        if (std::strcmp(argv[index], "--runs") == 0)
            options.runs = std::atoi(argv[++index]);
        else if (std::strcmp(argv[index], "--quiet") == 0)
            options.quietMs = std::atoi(argv[++index]);
        else
            return std::nullopt;
    }
    for (++index; index < argc && std::strcmp(argv[index], "--") != 0; ++index)
        options.command.emplace_back(argv[index]);
    for (++index; index < argc; ++index)
        options.baseline.emplace_back(argv[index]);
    if (options.runs < 1 || options.quietMs < 1 || options.command.empty() ||
        options.baseline.empty())
        return std::nullopt;
    return options;
}

void Report(const char* name, const std::vector<Sample>& samples) {
    std::vector<double> firsts, lasts;
    int drawings = 0;
    for (const Sample& sample : samples) {
        firsts.push_back(sample.firstDrawing);
        lasts.push_back(sample.lastDrawing);
        drawings = std::max(drawings, sample.drawings);
    }
    std::printf("%-9s first drawing %7.1f ms, last drawing %7.1f ms (medians of %zu; at most %d "
                "drawings)\n",
                name, Median(firsts), Median(lasts), samples.size(), drawings);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: startup_bench [--runs N] [--quiet MS] [--each] -- COMMAND [ARG...] -- "
                     "BASELINE [ARG...]\n");
        return 2;
    }
    try {
        XServer x;
        std::vector<Sample> command, baseline;
        // One of each first, not counted: the files both read come into the cache.
        Measure(x, options->command, options->quietMs);
        Measure(x, options->baseline, options->quietMs);
        for (int run = 0; run < options->runs; ++run) {
            command.push_back(Measure(x, options->command, options->quietMs));
            baseline.push_back(Measure(x, options->baseline, options->quietMs));
            if (options->each)
                std::printf(
                    "run %2d: command %6.1f .. %6.1f ms (%d), baseline %6.1f .. %6.1f ms (%d)\n",
                    run + 1, command.back().firstDrawing, command.back().lastDrawing,
                    command.back().drawings, baseline.back().firstDrawing,
                    baseline.back().lastDrawing, baseline.back().drawings);
        }
        std::printf("command:  %s\nbaseline: %s\n", Joined(options->command).c_str(),
                    Joined(options->baseline).c_str());
        Report("command", command);
        Report("baseline", baseline);
        auto lasts = [](const std::vector<Sample>& samples) {
            std::vector<double> values;
            for (const Sample& sample : samples)
                values.push_back(sample.lastDrawing);
            return Median(values);
        };
        std::printf("ratio     %.3f (command / baseline, last drawing)\n",
                    lasts(command) / lasts(baseline));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}

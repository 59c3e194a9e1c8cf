// SPDX-License-Identifier: MIT
// How long a demo launch takes on the real platform, from the call until the started program runs
// (it writes its record file), and whether anything is left behind: open file descriptors and
// child processes, counted before and after.

#include "BenchSupport.h"
#include "HostOs.h"
#include "Launcher.h"
#include "RecordingWindows.h"

#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace vornak;
namespace fs = std::filesystem;

namespace {

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Processes whose parent is this one, zombies included.
int Children() {
    const std::string self = std::to_string(getpid());
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after its closing bracket.
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 &&
            std::to_string(parent) == self)
            ++count;
    }
    return count;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: launch_bench RECORDER\n");
        return 2;
    }
    const fs::path root = bench::ScratchFolder("vornak-launch");
    const fs::path game = root / "quake 2" / "quake2";
    fs::create_directories(root / "quake 2/zyl/demos");
    fs::copy_file(argv[1], game);
    std::ofstream(root / "quake 2/zyl/demos/zyldm3.dm2") << 'x';
    const fs::path record = root / "record.txt";
    setenv("VORNAK_RECORD", record.c_str(), 1);

    os::HostOs host;
    fake::FakePlatform platform(host);
    platform.settings["Vornak Menu|Settings|Game Path"] = game.string();
    Launcher launcher(platform, kPosixPaths);
    fake::RecordingWindows windows;
    launcher.StartUp(windows);

    const int descriptorsBefore = OpenDescriptors();
    const int childrenBefore = Children();
    constexpr int kLaunches = 100;
    std::vector<std::chrono::nanoseconds> untilReturn, untilRunning;
    for (int i = 0; i < kLaunches; ++i) {
        fs::remove(record);
        const auto start = std::chrono::steady_clock::now();
        launcher.LaunchDemo(3);
        untilReturn.push_back(std::chrono::steady_clock::now() - start);
        while (!fs::exists(record))
            std::this_thread::yield();
        untilRunning.push_back(std::chrono::steady_clock::now() - start);
    }
    // The last recorder may still be exiting; give it a moment before counting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int descriptorsAfter = OpenDescriptors();
    const int childrenAfter = Children();

    std::printf("LaunchDemo: median %.1f us until it returns, %.1f us until the game runs, over %d "
                "launches\n",
                bench::MedianMicroseconds(untilReturn), bench::MedianMicroseconds(untilRunning),
                kLaunches);
    std::printf("open descriptors before %d, after %d; child processes before %d, after %d\n",
                descriptorsBefore, descriptorsAfter, childrenBefore, childrenAfter);
    std::printf("messages shown: %zu\n", platform.messages.size());
    fs::remove_all(root);
    return descriptorsAfter == descriptorsBefore && childrenAfter == childrenBefore &&
                   platform.messages.empty()
               ? 0
               : 1;
}

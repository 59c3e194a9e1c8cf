// SPDX-License-Identifier: MIT
#include "QtApplication.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#ifdef VORNAK_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#ifdef VORNAK_WAYLAND
#include <qpa/qplatformnativeinterface.h>

#include <dlfcn.h>
#endif

#ifdef Q_OS_LINUX
#include <QAccessible>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vornak {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

QList<HeldMessage>* heldMessages = nullptr;
QStringList* platformsTried = nullptr;

// Libraries below Qt (the Wayland client's, for one) write to standard error themselves; what
// they write while Qt starts is kept apart, and dropped when no display could be opened.
#ifdef Q_OS_LINUX
int realStandardError = -1;
int capturedStandardError = -1;

void CaptureStandardError() {
    realStandardError = dup(STDERR_FILENO);
    capturedStandardError = memfd_create("vornak-menu-start", MFD_CLOEXEC);
    if (realStandardError < 0 || capturedStandardError < 0 ||
        dup2(capturedStandardError, STDERR_FILENO) < 0) {
        if (capturedStandardError >= 0)
            close(capturedStandardError);
        if (realStandardError >= 0)
            close(realStandardError);
        realStandardError = capturedStandardError = -1;
    }
}

// Puts standard error back; `passOn` copies what was written meanwhile.
void RestoreStandardError(bool passOn) {
    if (realStandardError < 0)
        return;
    std::fflush(stderr);
    dup2(realStandardError, STDERR_FILENO);
    close(realStandardError);
    if (passOn && lseek(capturedStandardError, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(capturedStandardError, buffer, sizeof buffer)) > 0) {
            if (write(STDERR_FILENO, buffer, static_cast<size_t>(n)) != n)
                break;
        }
    }
    close(capturedStandardError);
    realStandardError = capturedStandardError = -1;
}
#else
void CaptureStandardError() {}
void RestoreStandardError(bool) {}
#endif

QString DisplayOf(const QString& platform) {
    if (platform == QLatin1String("xcb")) {
        const QByteArray display = qgetenv("DISPLAY");
        return display.isEmpty()
                   ? QStringLiteral("xcb, DISPLAY is not set")
                   : QStringLiteral("xcb, DISPLAY \"%1\"").arg(QString::fromLocal8Bit(display));
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        return QStringLiteral("%1, WAYLAND_DISPLAY \"%2\"")
            .arg(platform,
                 display.isEmpty() ? QStringLiteral("wayland-0") : QString::fromLocal8Bit(display));
    }
    return platform;
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt names each platform plugin that it could not start before it gives up.
    static const QRegularExpression plugin(QStringLiteral("platform plugin \"([^\"]+)\""));
    const QRegularExpressionMatch match = plugin.match(text);
    if (match.hasMatch() && !platformsTried->contains(match.captured(1)))
        platformsTried->append(match.captured(1));

    if (type == QtFatalMsg) {
        QStringList displays;
        for (const QString& platform : *platformsTried)
            displays.append(DisplayOf(platform));
        if (displays.isEmpty())
            displays.append(DisplayOf(QStringLiteral("xcb")));
        const QByteArray line = QStringLiteral("Vornak Menu: no display could be opened (%1)\n")
                                    .arg(displays.join(QStringLiteral("; ")))
                                    .toLocal8Bit();
        RestoreStandardError(false);
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages->append({type, context.file ? context.file : "", context.line,
                          context.function ? context.function : "",
                          context.category ? context.category : "", text});
}

// Qt reads the font configuration when the first window needs a font: fontconfig parses every
// file of its configuration, some 5 ms of a 45 ms start. None of it depends on the display, so it
// is read on a thread of its own while the application connects to the window system, which is
// mostly waiting on the server. The thread touches nothing of the program's and is joined as soon
// as the application exists, before any window or handler, which all run on the one thread;
// fontconfig's set-up is safe to start from two threads.
std::jthread StartReadingFontConfiguration() {
#ifdef VORNAK_FONTCONFIG
    try {
        return std::jthread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration itself when it needs it.
    }
#endif
    return {};
}

#ifdef Q_OS_LINUX
// Asked for the session bus where none is set, the D-Bus library that the accessibility bridge
// uses takes the user's bus in $XDG_RUNTIME_DIR/bus, and where there is none there either, starts
// a bus of its own (dbus-launch, under X11), which outlives the program. So where there is no bus
// to connect to, the bridge starts now with an address that leads nowhere, and stays off; the
// environment is put back for the programs that the menu starts.
void StartAccessibilityOnlyWithABus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtime.isEmpty() && lstat((runtime + "/bus").constData(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode) && bus.st_uid == geteuid())
        return;
    const bool setEmpty = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QAccessible::isActive(); // starts the bridge, which connects at once or not at all
    if (setEmpty)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "");
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}
#else
void StartAccessibilityOnlyWithABus() {}
#endif

#ifdef VORNAK_WAYLAND
// Returns once the compositor has answered everything sent to it, the closing of the windows above
// all.
void AwaitCompositor() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    void* display =
        native ? native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")) : nullptr;
    if (!display)
        return;
    // The client library is the one Qt's Wayland plugin has loaded. Linked to the program, it and
    // its own libraries would be loaded on every start, under X11 as well, and the loader's symbol
    // look-ups over them made start-up a millisecond slower.
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return;
    using Roundtrip = int (*)(void*);
    if (const auto roundtrip = reinterpret_cast<Roundtrip>(dlsym(library, "wl_display_roundtrip")))
        roundtrip(display);
    dlclose(library);
}
#endif

} // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
    QList<HeldMessage> held;
    QStringList tried;
    heldMessages = &held;
    platformsTried = &tried;
    const QtMessageHandler previous = qInstallMessageHandler(HoldWhileStarting);
    CaptureStandardError();
    std::unique_ptr<QApplication> application;
    {
        // What fontconfig writes about its configuration goes with what is written while Qt starts.
        const std::jthread fonts = StartReadingFontConfiguration();
        application = std::make_unique<QApplication>(argc, argv);
    }
    StartAccessibilityOnlyWithABus();
    RestoreStandardError(true);
    qInstallMessageHandler(previous);
    heldMessages = nullptr;
    platformsTried = nullptr;
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(
            message.file.empty() ? nullptr : message.file.c_str(), message.line,
            message.function.empty() ? nullptr : message.function.c_str(),
            message.category.empty() ? nullptr : message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    return application;
}

int CloseApplication(std::unique_ptr<QApplication> application, int status) {
#ifdef VORNAK_WAYLAND
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        AwaitCompositor();
        std::fflush(nullptr);
        std::_Exit(status);
    }
#endif
    application.reset();
    return status;
}

} // namespace vornak

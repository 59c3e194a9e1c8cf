#include "Fonts.h"
#include "Launcher.h"
#include "QtApplication.h"
#include "QtPlatform.h"
#include "UiWindows.h"

#include <QApplication>
#include <QIcon>

#ifdef VORNAK_WAYLAND
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#endif

namespace {

// Waits until the compositor has answered everything sent to it, the closing of the windows above
// all. Qt 6.4 stops its two Wayland reader threads one after the other when the application goes;
// an answer that arrives in between leaves the second waiting for the first for good, and the
// program never ends. With every answer in and no window left, nothing more arrives.
void AwaitWindowSystem() {
#ifdef VORNAK_WAYLAND
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration(
                                 QByteArrayLiteral("wl_display")))
                           : nullptr;
    if (display)
        wl_display_roundtrip(display);
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    const auto application = vornak::OpenApplication(argc, argv); // or exits, with no display
    QApplication::setApplicationName(QStringLiteral("Vornak Menu"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    vornak::ui::InstallFontFallbacks();

    int status = 0;
    {
        vornak::QtPlatform platform;
        vornak::Launcher launcher(platform);
        vornak::ui::UiWindows windows(launcher, platform);
        launcher.StartUp(windows);
        status = QApplication::exec();
    }
    // The windows are destroyed; the application, and with it the connection to the window
    // system, goes once the window system has taken note.
    AwaitWindowSystem();
    return status;
}

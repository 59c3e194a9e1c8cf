#include "Fonts.h"
#include "Launcher.h"
#include "QtApplication.h"
#include "QtPlatform.h"
#include "UiWindows.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    const auto application = vornak::OpenApplication(argc, argv); // or exits, with no display
    QApplication::setApplicationName(QStringLiteral("Vornak Menu"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    vornak::ui::InstallFontFallbacks();

    vornak::QtPlatform platform;
    vornak::Launcher launcher(platform);
    vornak::ui::UiWindows windows(launcher, platform);
    launcher.StartUp(windows);
    return QApplication::exec();
}

#include "Bitmap.h"
#include "Fonts.h"
#include "Launcher.h"
#include "QtPlatform.h"
#include "UiWindows.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vornak Menu"));
    // The bitmap rather than the PNG: reading a PNG loads every image-format plugin first.
    QApplication::setWindowIcon(
        QIcon(vornak::ui::LoadPicture(QStringLiteral(":/pictures/icon.bmp"))));
    vornak::ui::InstallFontFallbacks();

    vornak::QtPlatform platform;
    vornak::Launcher launcher(platform);
    vornak::ui::UiWindows windows(launcher, platform);
    launcher.StartUp(windows);
    return QApplication::exec();
}

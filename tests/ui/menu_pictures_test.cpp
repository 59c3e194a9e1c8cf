// SPDX-License-Identifier: MIT
// The menu's pictures on screens of other densities, offscreen: each picture paints, one device
// pixel for one, the picture that the generator draws for its screen's device-pixel ratio, at the
// same logical size as at 96 DPI, and a window moved to a screen of another ratio paints them
// drawn for that one. The screens (screens.json) have the ratios 1, 1.1 (a scale the program
// draws when it is shown), 1.5 (one it holds drawn by the build) and 2. Qt 6.4 paints at a ratio
// held in 1/65536ths (1.1 is painted at 1.0999908), and the pictures are drawn for the ratio it
// paints at: at 1.1 the close picture is then 16 pixels square, as Qt clips it, where 16.5 would
// round to 17.

#include "FakePlatform.h"
#include "FrmMain.h"
#include "Launcher.h"
#include "SettledLauncher.h"
#include "WindowPictures.h"
#include "pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <utility>
#include <vector>

using namespace vornak;
using namespace vornak::ui;
using vornak::fake::FakePlatform;

namespace {

struct Menu {
    FakePlatform platform;
    Launcher launcher{platform, kWindowsPaths};
    FrmMain window{launcher, platform};

    explicit Menu(qreal ratio) {
        fake::SettleGamePath(platform, launcher, "c:\\quake2\\quake2.exe");
        MoveTo(ratio);
    }
    void MoveTo(qreal ratio) {
        window.winId(); // the native window, whose screen the pictures are painted for
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->devicePixelRatio() == ratio)
                window.windowHandle()->setScreen(screen);
        QCOMPARE(window.windowHandle()->screen()->devicePixelRatio(), ratio);
    }
};

QImage ToImage(const pictures::Image& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const pictures::Rgb& rgb = picture.At(x, y);
            image.setPixel(x, y, qRgb(rgb.r, rgb.g, rgb.b));
        }
    return image;
}

// The pixels a picture of the menu paints, one for each device pixel.
QImage Painted(QWidget* picture) {
    QImage image = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// Every picture of the menu, with the generator's picture it shows and its size at 96 DPI.
struct Shown {
    const char* name;
    Picture* widget;
    pictures::Picture picture;
    QSize size;
};

std::vector<Shown> PicturesOf(const FrmMain& window) {
    std::vector<Shown> shown{
        {"imgClose", window.imgClose(), pictures::Picture::Close, {15, 15}},
        {"imgMinimise", window.imgMinimise(), pictures::Picture::Minimise, {17, 15}},
        {"imgExit", window.imgExit(), pictures::Picture::Exit, {130, 43}},
    };
    const pictures::Picture jumps[] = {
        pictures::Picture::Jump1, pictures::Picture::Jump2, pictures::Picture::Jump3,
        pictures::Picture::Jump4, pictures::Picture::Jump5, pictures::Picture::Jump6,
        pictures::Picture::Jump7, pictures::Picture::Jump8, pictures::Picture::Jump9,
    };
    for (int index = 1; index <= 9; ++index)
        shown.push_back({"imgJump", window.imgJump(index), jumps[index - 1], {130, 43}});
    return shown;
}

// Every picture is the generator's for the ratio Qt paints the window at, which is the screen's.
void ExpectDrawnForScreen(const FrmMain& window) {
    const qreal ratio = window.devicePixelRatioF();
    for (const Shown& shown : PicturesOf(window)) {
        const QImage expected = ToImage(pictures::DrawPicture(shown.picture, ratio));
        const QImage painted = Painted(shown.widget);
        QVERIFY2(painted == expected,
                 qPrintable(QStringLiteral("%1 at %2: %3x%4 painted, %5x%6 drawn")
                                .arg(QLatin1String(shown.name))
                                .arg(ratio)
                                .arg(painted.width())
                                .arg(painted.height())
                                .arg(expected.width())
                                .arg(expected.height())));
        QCOMPARE(shown.widget->size(), shown.size);
    }
}

} // namespace

class MenuPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        std::vector<qreal> ratios;
        for (const QScreen* screen : QGuiApplication::screens())
            ratios.push_back(screen->devicePixelRatio());
        QCOMPARE(ratios, (std::vector<qreal>{1, 1.1, 1.5, 2}));
    }

    void picturesAreDrawnForTheirScreen_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << qreal(1);
        QTest::newRow("1.1") << qreal(1.1);
        QTest::newRow("1.5") << qreal(1.5);
        QTest::newRow("2") << qreal(2);
    }
    void picturesAreDrawnForTheirScreen() {
        QFETCH(qreal, ratio);
        Menu menu(ratio);
        ExpectDrawnForScreen(menu.window);
    }

    void aMoveToAnotherScreenRepaintsForItsRatio() {
        Menu menu(1);
        ExpectDrawnForScreen(menu.window);
        for (const qreal ratio : {2.0, 1.1, 1.0}) {
            menu.MoveTo(ratio);
            ExpectDrawnForScreen(menu.window);
        }
    }

    void picturesDrawnAheadAreTheSame() {
        // As the program starts: the drawing begins before the window is built, and the first
        // paint takes what the thread drew. Asking twice draws once.
        StartDrawingPictures(1.1);
        StartDrawingPictures(1.1);
        Menu menu(1.1);
        ExpectDrawnForScreen(menu.window);
    }

    void theIconHasEveryBitmapSize() {
        Menu menu(1);
        const QIcon icon = menu.window.windowIcon();
        QCOMPARE(
            icon.availableSizes(),
            (QList<QSize>{{16, 16}, {20, 20}, {24, 24}, {32, 32}, {40, 40}, {48, 48}, {64, 64}}));
        // The 32-pixel one is the classic 16-colour picture.
        for (const int size : {16, 32, 64}) {
            QImage image = icon.pixmap(QSize(size, size), 1).toImage();
            QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
                     ToImage(pictures::DrawIcon(size)));
        }
        QCOMPARE(ProgramIcon().availableSizes(), icon.availableSizes());
    }
};

QTEST_MAIN(MenuPicturesTest)
#include "menu_pictures_test.moc"

// Dragging the borderless menu: the handlers as tables of event sequences against a fake window,
// then the real window offscreen with events routed as the window system routes them.

#include "FakePlatform.h"
#include "FakeWindow.h"
#include "FrmMain.h"
#include "Launcher.h"
#include "Twips.h"
#include "WindowDrag.h"

#include <QTest>

#include <vector>

using namespace vornak;
using namespace vornak::ui;
using vornak::fake::FakePlatform;

namespace {

using fake::FakeWindow;

FakeWindow Started() {
    FakeWindow window;
    window.left = 1500, window.top = 3000, window.width = 3585, window.height = 7275;
    return window;
}

enum Kind { Down, MoveTo, Up };
struct Step {
    Kind kind;
    std::int16_t button;
    std::int16_t shift;
    float x, y;
};
using Steps = std::vector<Step>;

struct Result {
    double left, top;
    int pointer; // last pointer code set, -1 when never set
    std::int32_t anchorX, anchorY;
};

Result Run(const Steps& steps) {
    FakePlatform platform;
    FakeWindow window = Started();
    WindowDrag drag(platform, window);
    int pointer = -1;
    for (const Step& step : steps) {
        const std::size_t before = platform.calls.size();
        if (step.kind == Down)
            drag.MouseDown(step.button, step.shift, step.x, step.y);
        else if (step.kind == MoveTo)
            drag.MouseMove(step.button, step.shift, step.x, step.y);
        else
            drag.MouseUp(step.button, step.shift, step.x, step.y);
        if (platform.calls.size() > before)
            pointer = static_cast<int>(platform.pointer);
    }
    if (window.width != 3585 || window.height != 7275)
        return {-1, -1, -1, -1, -1}; // the size must never change
    return {window.left, window.top, pointer, drag.DragStartX(), drag.DragStartY()};
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class DragTest : public QObject {
    Q_OBJECT
private slots:
    void sequences_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("anchorX");
        QTest::addColumn<int>("anchorY");
        // The window starts at 1500, 3000 twips.
        QTest::newRow("left drag") << Steps{{Down, 1, 0, 100, 200},
                                            {MoveTo, 1, 0, 400, 260},
                                            {MoveTo, 1, 0, 100, 200},
                                            {MoveTo, 1, 0, 130, 215}}
                                   << 1830.0 << 3075.0 << 5 << 100 << 200;
        QTest::newRow("release restores the pointer")
            << Steps{{Down, 1, 0, 100, 200}, {MoveTo, 1, 0, 160, 200}, {Up, 1, 0, 160, 200}}
            << 1560.0 << 3000.0 << 0 << 100 << 200;
        QTest::newRow("right press moves the anchor only")
            << Steps{{Down, 2, 0, 45, 60}} << 1500.0 << 3000.0 << -1 << 45 << 60;
        QTest::newRow("middle press moves the anchor only")
            << Steps{{Down, 4, 0, 45, 60}, {Up, 4, 0, 45, 60}} << 1500.0 << 3000.0 << -1 << 45
            << 60;
        QTest::newRow("right-button move") << Steps{{Down, 2, 0, 0, 0}, {MoveTo, 2, 0, 300, 300}}
                                           << 1500.0 << 3000.0 << -1 << 0 << 0;
        QTest::newRow("two-button move")
            << Steps{{Down, 1, 0, 0, 0}, {MoveTo, 3, 0, 300, 300}, {MoveTo, 5, 0, 300, 300}}
            << 1500.0 << 3000.0 << 5 << 0 << 0;
        QTest::newRow("right release during a left drag keeps the arrow")
            << Steps{{Down, 1, 0, 10, 10}, {Down, 2, 0, 10, 10}, {Up, 2, 0, 10, 10}} << 1500.0
            << 3000.0 << 5 << 10 << 10;
        QTest::newRow("then the left release restores it") << Steps{{Down, 1, 0, 10, 10},
                                                                    {Down, 2, 0, 10, 10},
                                                                    {Up, 2, 0, 10, 10},
                                                                    {Up, 1, 0, 10, 10}}
                                                           << 1500.0 << 3000.0 << 0 << 10 << 10;
        QTest::newRow("shift ctrl alt change nothing")
            << Steps{{Down, 1, 1, 100, 200}, {MoveTo, 1, 2, 400, 260}, {MoveTo, 1, 7, 130, 215}}
            << 1830.0 << 3075.0 << 5 << 100 << 200;
        // Before any press the anchor is 0, 0: the element's corner comes under the pointer.
        QTest::newRow("move before any press")
            << Steps{{MoveTo, 1, 0, 30, 45}} << 1530.0 << 3045.0 << -1 << 0 << 0;
        QTest::newRow("off the screen stands")
            << Steps{{Down, 1, 0, 3000, 3000}, {MoveTo, 1, 0, -40000, -60000}} << -41500.0
            << -60000.0 << 5 << 3000 << 3000;
        QTest::newRow("halves round to even")
            << Steps{{Down, 1, 0, 2.5f, 3.5f}} << 1500.0 << 3000.0 << 5 << 2 << 4;
        QTest::newRow("negative halves round to even")
            << Steps{{Down, 2, 0, -2.5f, -0.5f}} << 1500.0 << 3000.0 << -1 << -2 << 0;
        QTest::newRow("near halves round to nearest")
            << Steps{{Down, 2, 0, 2.4999f, 7.5001f}} << 1500.0 << 3000.0 << -1 << 2 << 8;
        // The move uses the unrounded X and Y against the rounded anchor.
        QTest::newRow("fractional move")
            << Steps{{Down, 1, 0, 10.5f, 0}, {MoveTo, 1, 0, 20.25f, 0.5f}} << 1510.25 << 3000.5 << 5
            << 10 << 0;
    }
    void sequences() {
        QFETCH(Steps, steps);
        const Result result = Run(steps);
        QTEST(result.left, "left");
        QTEST(result.top, "top");
        QTEST(result.pointer, "pointer");
        QTEST(int(result.anchorX), "anchorX");
        QTEST(int(result.anchorY), "anchorY");
    }

    void moveReadsLeftTopWidthHeightOnce() {
        FakePlatform platform;
        FakeWindow window;
        WindowDrag drag(platform, window);
        drag.MouseDown(1, 0, 0, 0);
        drag.MouseMove(1, 0, 15, 15);
        QCOMPARE(window.calls, (std::vector<std::string>{"left", "top", "width", "height",
                                                         "Move 15 15 3600 7305"}));
    }

    void pointerIsOneStateNotAStack() {
        // However many presses and releases, in whatever order, one left release restores it.
        FakePlatform platform;
        FakeWindow window;
        WindowDrag drag(platform, window);
        for (int i = 0; i < 5; ++i)
            drag.MouseDown(1, 0, 0, 0);
        drag.MouseUp(1, 0, 0, 0);
        QCOMPARE(platform.pointer, PointerCode::WindowsOwn);
        drag.MouseUp(1, 0, 0, 0);
        drag.MouseUp(1, 0, 0, 0);
        QCOMPARE(platform.pointer, PointerCode::WindowsOwn);
        drag.MouseDown(1, 0, 0, 0);
        QCOMPARE(platform.pointer, PointerCode::SizeAll);
    }

    void buttonStatesFromQt() {
        QCOMPARE(PressedButton(Qt::LeftButton), std::int16_t(1));
        QCOMPARE(PressedButton(Qt::RightButton), std::int16_t(2));
        QCOMPARE(PressedButton(Qt::MiddleButton), std::int16_t(4));
        QCOMPARE(PressedButton(Qt::BackButton), std::int16_t(0));
        QCOMPARE(HeldButtons(Qt::LeftButton | Qt::RightButton), std::int16_t(3));
        QCOMPARE(HeldButtons(Qt::LeftButton | Qt::BackButton), std::int16_t(1));
        QCOMPARE(HeldButtons(Qt::LeftButton | Qt::MiddleButton | Qt::RightButton), std::int16_t(7));
        QCOMPARE(ShiftState(Qt::ShiftModifier | Qt::AltModifier), std::int16_t(5));
    }

    // The real window, offscreen. Events go in through the window, as the window system sends
    // them, so the press decides which element gets the moves and the release.
    void realWindow_data() {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QPoint>("pressAt"); // in the window
        QTest::addColumn<bool>("drags");
        QTest::newRow("background") << "" << QPoint(10, 150) << true;
        QTest::newRow("background right") << "" << QPoint(230, 300) << true;
        QTest::newRow("title") << "lblTitle" << QPoint(100, 20) << true;
        QTest::newRow("title over the first picture") << "lblTitle" << QPoint(100, 35) << true;
        QTest::newRow("demo picture") << "imgJump3" << QPoint(120, 130) << false;
        QTest::newRow("exit picture") << "imgExit" << QPoint(120, 430) << false;
        QTest::newRow("link") << "lblKvURL" << QPoint(20, 470) << false;
    }
    void realWindow() {
        QFETCH(QString, pressed);
        QFETCH(QPoint, pressAt);
        QFETCH(bool, drags);
        FakePlatform platform;
        Launcher launcher(platform, kWindowsPaths);
        FrmMain window(launcher, platform);
        window.ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.GotFocus();
        window.move(300, 100);
        QWindow* handle = window.windowHandle();
        QWidget* under = window.childAt(pressAt);
        QCOMPARE(under ? under->objectName() : QString(), pressed);

        QTest::mousePress(handle, Qt::LeftButton, {}, pressAt);
        QCOMPARE(platform.pointer, drags ? PointerCode::SizeAll : PointerCode::WindowsOwn);
        // The pointer travels right and down, then far left, past where the window was: the
        // element that got the press keeps getting the moves wherever the pointer goes. Each move
        // is given where the pointer is on the screen, as the window then lies.
        const QPoint start(300, 100);
        const QPoint travel[] = {{25, 40}, {-400, 13}, {-380, -90}};
        for (const QPoint& step : travel) {
            QTest::mouseMove(handle, start + pressAt + step - window.pos());
            QCOMPARE(window.pos(), drags ? start + step : start);
            QCOMPARE(window.size(), QSize(239, 485));
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + pressAt + travel[2] - window.pos());
        QCOMPARE(window.pos(), drags ? start + travel[2] : start);
        QCOMPARE(platform.pointer, PointerCode::WindowsOwn);
        QVERIFY(platform.started.empty());
        QCOMPARE(platform.endProgramCalls, 0);
    }
};

QTEST_MAIN(DragTest)
#include "drag_test.moc"

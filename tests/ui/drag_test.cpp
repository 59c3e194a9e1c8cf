// SPDX-License-Identifier: MIT
// Dragging the real menu window offscreen, with events routed as the window system routes them,
// and Qt's buttons and modifiers in the handlers' terms. The handlers' own sequences are in
// tests/handlers.

#include "FakePlatform.h"
#include "FrmMain.h"
#include "Launcher.h"
#include "Twips.h"
#include "WindowDrag.h"

#include <QTest>

#include <vector>

using namespace vornak;
using namespace vornak::ui;
using vornak::fake::FakePlatform;

class DragTest : public QObject {
    Q_OBJECT
private slots:
    void buttonStatesFromQt() {
        QCOMPARE(PressedButton(Qt::LeftButton), std::int16_t(1));
        QCOMPARE(PressedButton(Qt::RightButton), std::int16_t(2));
        QCOMPARE(PressedButton(Qt::MiddleButton), std::int16_t(4));
        QCOMPARE(PressedButton(Qt::BackButton), std::int16_t(0));
        QCOMPARE(HeldButtons(Qt::LeftButton | Qt::RightButton), std::int16_t(3));
        QCOMPARE(HeldButtons(Qt::LeftButton | Qt::BackButton), std::int16_t(1));
        QCOMPARE(HeldButtons(Qt::LeftButton | Qt::MiddleButton | Qt::RightButton), std::int16_t(7));
    }

    // The real window, offscreen. Events go in through the window, as the window system sends
    // them, so the press decides which element gets the moves and the release. Shift, Ctrl or Alt
    // held changes nothing.
    void realWindow_data() {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QPoint>("pressAt"); // in the window
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("drags");
        const Qt::KeyboardModifiers none;
        QTest::newRow("background") << "" << QPoint(10, 150) << none << true;
        QTest::newRow("background right") << "" << QPoint(230, 300) << none << true;
        QTest::newRow("title") << "lblTitle" << QPoint(100, 20) << none << true;
        QTest::newRow("title over the first picture")
            << "lblTitle" << QPoint(100, 35) << none << true;
        QTest::newRow("demo picture") << "imgJump3" << QPoint(120, 130) << none << false;
        QTest::newRow("exit picture") << "imgExit" << QPoint(120, 430) << none << false;
        QTest::newRow("link") << "lblKvURL" << QPoint(20, 470) << none << false;
        QTest::newRow("background with Shift")
            << "" << QPoint(10, 150) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
        QTest::newRow("title with Ctrl")
            << "lblTitle" << QPoint(100, 20) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("background with Shift, Ctrl and Alt")
            << "" << QPoint(230, 300) << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)
            << true;
        QTest::newRow("demo picture with Alt")
            << "imgJump3" << QPoint(120, 130) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    }
    void realWindow() {
        QFETCH(QString, pressed);
        QFETCH(QPoint, pressAt);
        QFETCH(Qt::KeyboardModifiers, modifiers);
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

        QTest::mousePress(handle, Qt::LeftButton, modifiers, pressAt);
        QCOMPARE(platform.pointer, drags ? PointerCode::SizeAll : PointerCode::WindowsOwn);
        // The pointer travels right and down, then far left, past where the window was: the
        // element that got the press keeps getting the moves wherever the pointer goes. Each move
        // is given where the pointer is on the screen, as the window then lies.
        const QPoint start(300, 100);
        const QPoint travel[] = {{25, 40}, {-400, 13}, {-380, -90}};
        for (const QPoint& step : travel) {
            QTest::mouseEvent(QTest::MouseMove, handle, Qt::NoButton, modifiers,
                              start + pressAt + step - window.pos());
            QCOMPARE(window.pos(), drags ? start + step : start);
            QCOMPARE(window.size(), QSize(239, 485));
        }
        QTest::mouseRelease(handle, Qt::LeftButton, modifiers,
                            start + pressAt + travel[2] - window.pos());
        QCOMPARE(window.pos(), drags ? start + travel[2] : start);
        QCOMPARE(platform.pointer, PointerCode::WindowsOwn);
        QVERIFY(platform.started.empty());
        QCOMPARE(platform.endProgramCalls, 0);
    }
};

QTEST_MAIN(DragTest)
#include "drag_test.moc"

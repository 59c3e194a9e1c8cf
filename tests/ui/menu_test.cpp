// SPDX-License-Identifier: MIT
// The menu window offscreen, against the recording fake: its look as properties, which control
// gets the mouse where they overlap, and what each handler does.

#include "Bitmap.h"
#include "FakePlatform.h"
#include "Fonts.h"
#include "FrmFindExe.h"
#include "FrmMain.h"
#include "Launcher.h"
#include "SettledLauncher.h"
#include "Twips.h"
#include "UiWindows.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace vornak;
using namespace vornak::ui;
using vornak::fake::FakePlatform;

namespace {

// Turns a point in the twips of the layout into window pixels, 15 twips to the pixel: AtTwips(900,
// 1080) is (60, 72), a point on the first row of imgJump2. The rows below can so be checked
// against the layout numbers without converting them by hand.
QPoint AtTwips(double x, double y) {
    return {kLogicalUnits.ToPixels(x), kLogicalUnits.ToPixels(y)};
}

// A menu whose GamePath was settled by start-up from the stored setting.
struct Menu {
    // The order of these three is a rule: members are built in the order they are declared and
    // destroyed in the reverse, and the launcher and the window are each given the objects before
    // them by reference.
    FakePlatform platform;
    Launcher launcher{platform, kWindowsPaths};
    FrmMain window{launcher, platform};

    // The folder of this path decides where the demos are looked for, so tests that want a launch
    // to succeed put their files under c:\quake2\zyl\demos\.
    Menu() { fake::SettleGamePath(platform, launcher, "c:\\quake2\\quake2.exe"); }
    // Sends the press and release straight to the given widget, at a point in its own coordinates.
    // Nothing here asks what lies in front, so use ClickWindowAt where the stacking matters.
    void Click(QWidget* target, QPoint at) { QTest::mouseClick(target, Qt::LeftButton, {}, at); }
    // A click at a point of the window, delivered to whatever control lies in front there.
    void ClickWindowAt(QPoint at) {
        // childAt gives the frontmost child at the point, or null on the bare background. A child
        // gets the point mapped to its own coordinates; the window itself takes it as it is.
        QWidget* target = window.childAt(at);
        Click(target ? target : &window, target ? target->mapFrom(&window, at) : at);
    }
};

// Notes the window's paints and activations in their order; an activation is swallowed when asked,
// as by a window system that withholds the focus.
class PaintWatch final : public QObject {
public:
    // Must be made before ShowWindow: the filter then sees the first activation and paint, and the
    // clock counts from before the window is shown. In the tests it is declared after the menu, so
    // it is destroyed first, and Qt drops the filter with it.
    explicit PaintWatch(QWidget* window, bool withholdFocus = false)
        : withholdFocus(withholdFocus), window_(window) {
        window->installEventFilter(this);
        clock.start();
    }
    QStringList events; // "activate", or "paint WxH"
    // Stays -1 until the first paint, so a test can wait for it to reach 0 or more; later paints
    // do not change it.
    qint64 firstPaintMs = -1;
    QElapsedTimer clock;
    bool withholdFocus;

protected:
    // Returning true stops an event before the window sees it. An activation is written down even
    // when it is swallowed; paints are passed on in any case. The filter sits on the window alone,
    // so paints of the pictures and labels are not in the list.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object != window_)
            return false;
        if (event->type() == QEvent::WindowActivate) {
            events << QStringLiteral("activate");
            return withholdFocus;
        }
        if (event->type() == QEvent::Paint) {
            if (firstPaintMs < 0)
                firstPaintMs = clock.elapsed();
            // The size is read while the paint is being delivered, so the entry tells at which
            // size the window was drawn, even if it is resized afterwards.
            events << QStringLiteral("paint %1x%2").arg(window_->width()).arg(window_->height());
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

// Each test that needs a window builds a Menu of its own, so the fake's counts and records start
// afresh every time. A slot ending in _data fills the rows for the slot of the same name, which Qt
// Test then runs once per row; the column names must match those in QFETCH.
class MenuTest : public QObject {
    Q_OBJECT
private slots:
    void windowSettings() {
        Menu menu;
        FrmMain& w = menu.window;
        QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Qt's other top-level types, Tool among them, contain the Window bit too, so this check
        // alone would also pass for a tool window. The next line tells them apart.
        QVERIFY(w.windowFlags().testFlag(Qt::Window));
        QVERIFY(!w.windowFlags().testFlag(Qt::Tool)); // keeps its taskbar button
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornak Menu"));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(0, 0, 0));
        QVERIFY(w.autoFillBackground());
        QVERIFY(!w.windowIcon().isNull());
        QCOMPARE(w.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
        QCOMPARE(w.size(), QSize(240, 487)); // 3600 x 7305 twips, as created
        // Equal minimum and maximum sizes are what makes the size fixed. Tests that want another
        // size have to lift both limits first.
        QCOMPARE(w.minimumSize(), QSize(240, 487));
        QCOMPARE(w.maximumSize(), QSize(240, 487));
    }

    void controlGeometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");
        // The twips of the layout in whole pixels, 15 twips each; the pictures at their own size.
        QTest::newRow("imgClose") << "imgClose" << QRect(224, 0, 15, 15);       // 3360, 0
        // 17 pixels from column 208 end on column 224, which is also the first column of imgClose.
        // That shared column is the one tested below for the mouse.
        QTest::newRow("imgMinimise") << "imgMinimise" << QRect(208, 0, 17, 15); // 3120, 0
        QTest::newRow("imgExit") << "imgExit" << QRect(56, 416, 130, 43);       // 840, 6240
        // 120, 6960, 3525 x 375
        QTest::newRow("lblKvURL") << "lblKvURL" << QRect(8, 464, 235, 25);
        // 240, 240, 3375 x 375
        QTest::newRow("lblTitle") << "lblTitle" << QRect(16, 16, 225, 25);
        // The pictures are 43 pixels high but mostly 40 apart, so neighbours overlap by 3 rows.
        // The fifth starts 42 below the fourth (1 row shared) and the sixth only 38 below the
        // fifth (5 rows shared), which is why the tops are a list and not a formula.
        const int tops[] = {32, 72, 112, 152, 194, 232, 272, 312, 352}; // 480, 1080, ... 5280
        for (int index = 1; index <= 9; ++index) {
            // One pixel further right than the others, so column 56 beside the fifth picture is
            // free for whatever lies there; the row "4 left of 5" below relies on it.
            const int left = index == 5 ? 57 : 56; // 855 and 840
            QTest::newRow(qPrintable(QStringLiteral("imgJump%1").arg(index)))
                << QStringLiteral("imgJump%1").arg(index) << QRect(left, tops[index - 1], 130, 43);
        }
    }
    void controlGeometry() {
        QFETCH(QString, name);
        QFETCH(QRect, expected);
        Menu menu;
        // Controls are found by their object names, so these names are part of what the tests hold
        // fixed. A failed QVERIFY returns from the test, and the null pointer is then not used.
        auto* control = menu.window.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), expected);
    }

    void stackingDecidesWhoGetsTheMouse_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("expected");
        // Where the bottom of one demo picture overlaps the top of the next, the next one wins.
        QTest::newRow("1/2 strip") << AtTwips(900, 1080) << "imgJump2";
        // The first picture covers rows 32 to 74 and the second begins at 72, so they share rows
        // 72 to 74. 1110 / 15 is 74, the last of them, and 1065 / 15 is 71, the row just above.
        QTest::newRow("1/2 strip end") << AtTwips(900, 1110) << "imgJump2";
        QTest::newRow("above 1/2 strip") << AtTwips(900, 1065) << "imgJump1";
        // Here the shared strip is a single row: the fourth picture ends on row 194 and the fifth
        // begins there (2910 / 15 = 194).
        QTest::newRow("4/5 strip") << AtTwips(900, 2910) << "imgJump5";
        QTest::newRow("above 4/5 strip") << AtTwips(900, 2895) << "imgJump4";
        QTest::newRow("5/6 strip") << AtTwips(900, 3480) << "imgJump6";
        // The fifth picture covers rows 194 to 236 and the sixth starts at 232; 3540 / 15 is 236,
        // the last shared row.
        QTest::newRow("5/6 strip end") << AtTwips(900, 3540) << "imgJump6";
        QTest::newRow("above 5/6 strip") << AtTwips(900, 3465) << "imgJump5";
        // 840 / 15 is column 56, one left of the fifth picture's edge. The row is the shared one,
        // 194, but only the fourth picture reaches this column.
        QTest::newRow("4 left of 5") << AtTwips(840, 2910) << "imgJump4";
        // The title lies over the top 135 twips of the first picture.
        QTest::newRow("title over 1") << AtTwips(900, 480) << "lblTitle";
        // The title covers rows 16 to 40 and the first picture starts at 32. 600 / 15 is 40, the
        // last row of the title, and 615 / 15 is 41, where the picture is free.
        QTest::newRow("title over 1 end") << AtTwips(900, 600) << "lblTitle";
        QTest::newRow("1 below title") << AtTwips(900, 615) << "imgJump1";
        // The column that minimise and close share belongs to close.
        QTest::newRow("shared column") << AtTwips(3360, 100) << "imgClose";
        // 3345 / 15 is column 223, the last one that minimise has to itself.
        QTest::newRow("minimise") << AtTwips(3345, 100) << "imgMinimise";
        QTest::newRow("exit") << AtTwips(900, 6300) << "imgExit";
        QTest::newRow("link") << AtTwips(200, 7000) << "lblKvURL";
        QTest::newRow("background") << AtTwips(60, 3000) << "";
        QTest::newRow("background right") << AtTwips(3000, 3000) << "";
    }
    void stackingDecidesWhoGetsTheMouse() {
        QFETCH(QPoint, at);
        QFETCH(QString, expected);
        Menu menu;
        QWidget* child = menu.window.childAt(at);
        // On the background childAt returns null. The null string used for it compares equal to
        // the empty one in the row, as QString makes no difference between the two in a
        // comparison.
        QCOMPARE(child ? child->objectName() : QString(), expected);
    }

    void labelsReachPastTheWindowAndAreClipped() {
        Menu menu;
        menu.window.ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&menu.window));
        // Brings the window to the size it holds after a focus, 239 x 485, so that the edges
        // checked below are the smaller ones the user normally sees.
        menu.window.GotFocus();
        const QRect window = menu.window.rect();
        QVERIFY(!window.contains(menu.window.lblTitle()->geometry()));
        QVERIFY(!window.contains(menu.window.lblKvURL()->geometry()));
        // QRect::right() is the last column inside, left + width - 1, hence the + 1: 16 + 225 =
        // 241, past the window's width of 239.
        QCOMPARE(menu.window.lblTitle()->geometry().right() + 1, 241); // 3615 twips
        // The link covers columns 8 to 242 and rows 464 to 488. The point tested is in the
        // window's last column, on row 473, so the visible part of the label does reach the edge.
        QCOMPARE(menu.window.childAt(window.right(), kLogicalUnits.ToPixels(7100))->objectName(),
                 QStringLiteral("lblKvURL"));
    }

    void labelsLook() {
        Menu menu;
        QLabel* title = menu.window.lblTitle();
        QLabel* link = menu.window.lblKvURL();
        QCOMPARE(title->text(), QStringLiteral("Click on a Button below to launch the demo:"));
        for (QLabel* label : {title, link}) {
            QVERIFY(!label->autoFillBackground());
            QVERIFY(label->wordWrap());
            QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            QCOMPARE(label->frameShape(), QFrame::NoFrame);
            QVERIFY(!label->font().italic() && !label->font().strikeOut());
        }
        QCOMPARE(title->font().family(), QStringLiteral("Tahoma"));
        // What is drawn, not only what was asked for: Tahoma itself (Wine's has its metrics), and
        // for Arial the metric-compatible Liberation Sans where Arial is not installed.
        const QFontInfo titleDrawn(title->font());
        QCOMPARE(titleDrawn.family(), QStringLiteral("Tahoma"));
        // 8.25 points are 11 whole pixels at 96 DPI (8.25 * 96 / 72), and the 9.75 of the link are
        // 13.
        QCOMPARE(titleDrawn.pointSizeF(), 8.25);
        QVERIFY(!titleDrawn.bold() && !titleDrawn.italic());
        const QFontInfo linkDrawn(link->font());
        QVERIFY2(linkDrawn.family() == QStringLiteral("Arial") ||
                     linkDrawn.family() == QStringLiteral("Liberation Sans"),
                 qPrintable(linkDrawn.family()));
        QCOMPARE(linkDrawn.pointSizeF(), 9.75);
        QVERIFY(linkDrawn.bold() && linkDrawn.underline() && !linkDrawn.italic());
        QCOMPARE(title->font().pointSizeF(), 8.25);
        QCOMPARE(title->font().weight(), QFont::Normal);
        QVERIFY(!title->font().underline());
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QCOMPARE(link->font().family(), QStringLiteral("Arial"));
        QCOMPARE(link->font().pointSizeF(), 9.75);
        QCOMPARE(link->font().weight(), QFont::Bold);
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(128, 128, 255));
    }

    // The address is a build setting; this is the one a build is given unless told otherwise.
    void linkShowsTheDefaultAddressWithoutAFinalSlash() {
        // The string_view makes this a comparison of the text; two string literals compared
        // directly would be compared by address. A build with another address reports the test as
        // skipped, not as failed.
        if (std::string_view(VORNAK_WEB_PAGE) != "https://vornak-menu.example.org")
            QSKIP("built with another web page address");
        Menu menu;
        QCOMPARE(menu.window.lblKvURL()->text(), QStringLiteral("https://vornak-menu.example.org"));
    }

    // The ninth picture leaves the numbering of the others: its name is MATCH1 and its demo
    // zylmatch1.dm2, so the names either side of that break are both checked.
    void picturesAtTheirOwnSizeWithNames() {
        Menu menu;
        const std::pair<Picture*, QString> named[] = {
            {menu.window.imgClose(), "Close"}, {menu.window.imgMinimise(), "Minimise"},
            {menu.window.imgExit(), "Exit"},   {menu.window.imgJump(1), "Q2DM1"},
            {menu.window.imgJump(8), "Q2DM8"}, {menu.window.imgJump(9), "MATCH1"},
        };
        for (const auto& [picture, name] : named)
            QCOMPARE(picture->accessibleName(), name);
        QCOMPARE(menu.window.imgClose()->size(), QSize(15, 15));
        QCOMPARE(menu.window.imgMinimise()->size(), QSize(17, 15));
        QCOMPARE(menu.window.imgExit()->size(), QSize(130, 43));
        for (int index = 1; index <= 9; ++index)
            QCOMPARE(menu.window.imgJump(index)->size(), QSize(130, 43));
    }

    void loadCentresAtTheCreationSize_data() {
        QTest::addColumn<QSizeF>("screenPixels");
        QTest::addColumn<QPoint>("expected");
        // (1024 * 15 - 3600) / 2 = 5880 twips; (768 * 15 - 7305) / 2 = 2107.5 twips.
        QTest::newRow("normal") << QSizeF(1024, 768) << QPoint(392, 141);
        // Centring the held size instead would give a top of 142 here.
        QTest::newRow("telltale height") << QSizeF(1024, 769) << QPoint(392, 141);
        // Lower than the window: its upper edge goes above the screen, and stays there.
        QTest::newRow("low") << QSizeF(640, 480) << QPoint(200, -4);
        // Half pixels go away from zero. Across: (200 * 15 - 3600) / 2 = -300 twips, or -20
        // pixels. Down: (600 * 15 - 7305) / 2 = 847.5 twips, or 56.5 pixels, giving 57. In the row
        // above, -52.5 twips are -3.5 pixels and give -4.
        QTest::newRow("narrow") << QSizeF(200, 600) << QPoint(-20, 57);
    }
    void loadCentresAtTheCreationSize() {
        QFETCH(QSizeF, screenPixels);
        QFETCH(QPoint, expected);
        Menu menu;
        // The fake's screen is measured in twips, so the pixels of the row are multiplied by 15.
        // It has to be set before Load, which places the window by it.
        menu.platform.screen = {screenPixels.width() * 15, screenPixels.height() * 15};
        menu.window.Load();
        QCOMPARE(menu.window.pos(), expected);
        QCOMPARE(menu.window.size(), QSize(240, 487));
    }

    void firstFocusHoldsTheSizeAndKeepsTheCorner() {
        Menu menu;
        menu.window.ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&menu.window));
        const QPoint corner = menu.window.pos();
        menu.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&menu.window));
        // 3590 x 7280 twips in whole pixels.
        QTRY_COMPARE(menu.window.size(), QSize(239, 485));
        QCOMPARE(menu.window.pos(), corner);
        // The size reads back from the whole pixels and not as the twips asked for: 3590 / 15 is
        // 239.33, held as 239, and 239 * 15 is 3585. In the same way 7280 becomes 485 pixels and
        // reads back as 7275.
        QCOMPARE(menu.window.Width(), 3585.0);
        QCOMPARE(menu.window.Height(), 7275.0);
    }

    // The first focus shrinks the window; it is drawn once, at the size it keeps. The focus comes
    // just after the window is mapped and exposed, as an X server gives it.
    void firstDrawingWaitsForTheFirstFocus() {
        Menu menu;
        // However slow the machine, the wait does not end before the test gives the focus.
        menu.window.SetFirstFocusWait(std::chrono::minutes(1));
        // Showing the window may activate it at once. Swallowing that activation keeps the window
        // waiting, so the test can see it exposed and still unpainted, and then choose the moment
        // of the focus itself.
        PaintWatch watch(&menu.window, true);
        menu.window.ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&menu.window));
        QVERIFY(watch.events.filter(QStringLiteral("paint")).isEmpty());
        // From here the filter lets activations through. Without this the event sent below would
        // be swallowed too, and the window would go on waiting for its one minute.
        watch.withholdFocus = false;
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&menu.window, &activate);
        QTRY_VERIFY(watch.firstPaintMs >= 0);
        const QStringList paints = watch.events.filter(QStringLiteral("paint"));
        // The first entry is the one that matters: a paint at the creation size, 240x487, before
        // the shrinking would show as a flicker, even if later paints had the right size.
        QCOMPARE(paints.first(), QStringLiteral("paint 239x485"));
    }

    // A window system that withholds the focus still gets the window drawn, at its creation size,
    // a moment later.
    void withheldFocusStillDraws() {
        Menu menu;
        PaintWatch watch(&menu.window, true);
        menu.window.ShowWindow();
        QTRY_VERIFY(watch.firstPaintMs >= 0);
        QCOMPARE(watch.events.filter(QStringLiteral("paint")).first(),
                 QStringLiteral("paint 240x487"));
        // The lower bound shows that the window did hold its drawing back for the focus. The clock
        // was started before ShowWindow, so a slow machine can only make the time longer and not
        // break this check.
        QVERIFY2(watch.firstPaintMs >= 50, qPrintable(QString::number(watch.firstPaintMs)));
        QCOMPARE(menu.window.size(), QSize(240, 487));
    }

    void everyActivationRestoresTheSize() {
        Menu menu;
        menu.window.ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&menu.window));
        menu.window.move(10, 20);
        // As a window system that ignores the fixed size would leave it.
        menu.window.setMinimumSize(0, 0);
        // Both limits must go before the resize, since Qt clamps a resize to them; QWIDGETSIZE_MAX
        // is Qt's value for no maximum. The comparison after the resize makes sure that the window
        // really left its size.
        menu.window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        menu.window.resize(300, 100);
        QCOMPARE(menu.window.size(), QSize(300, 100));
        // The event is sent by hand because the window may already be active, and asking for
        // activation again would then bring no new event. sendEvent delivers it before returning,
        // so the size can be compared without waiting.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&menu.window, &activate);
        QCOMPARE(menu.window.size(), QSize(239, 485));
        QCOMPARE(menu.window.pos(), QPoint(10, 20));
        // The window system is told the size is fixed: nothing to resize or maximise.
        QCOMPARE(menu.window.minimumSize(), QSize(239, 485));
        QCOMPARE(menu.window.maximumSize(), QSize(239, 485));
    }

    void minimiseAndRestore() {
        Menu menu;
        menu.window.ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&menu.window));
        menu.window.GotFocus();
        const QPoint corner = menu.window.pos();
        menu.Click(menu.window.imgMinimise(), {5, 5});
        // The change of the window state may arrive through the event loop, so the test waits for
        // it here and again after the restore, before it compares the corner and the size.
        QTRY_VERIFY(menu.window.isMinimized());
        menu.window.showNormal();
        menu.window.activateWindow();
        QTRY_VERIFY(!menu.window.isMinimized());
        QCOMPARE(menu.window.pos(), corner);
        QCOMPARE(menu.window.size(), QSize(239, 485));
        QCOMPARE(menu.platform.endProgramCalls, 0);
    }

    void closeAndExitBothEndTheProgram() {
        // A fresh menu for each way of closing, so that the count must be exactly 1 each time. The
        // fake only counts the end of the program, which is why the window can still be examined
        // afterwards.
        for (int which = 0; which < 3; ++which) {
            Menu menu;
            if (which == 0)
                menu.Click(menu.window.imgClose(), {7, 7});
            else if (which == 1)
                menu.Click(menu.window.imgExit(), {65, 20});
            else // the column minimise and close share
                menu.ClickWindowAt(AtTwips(3360, 100));
            QCOMPARE(menu.platform.endProgramCalls, 1);
            QVERIFY(menu.platform.started.empty());
            QVERIFY(!menu.window.isMinimized());
        }
    }

    void linkStartsThePageCommandOnEveryClick() {
        Menu menu;
        menu.Click(menu.window.lblKvURL(), {20, 10});
        menu.Click(menu.window.lblKvURL(), {20, 10});
        // The command gets the address with a final slash, which the label leaves out. Both starts
        // must equal this in program, arguments and window style.
        const fake::StartedProcess expected{
            "explorer", {std::string(VORNAK_WEB_PAGE) + "/"}, WindowStyle::NormalNoFocus};
        QCOMPARE(menu.platform.started.size(), size_t(2));
        QVERIFY(menu.platform.started[0] == expected);
        QVERIFY(menu.platform.started[1] == expected);
        QCOMPARE(menu.platform.endProgramCalls, 0);
    }

    void demoPicturesLaunchTheirOwnDemo_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("demo");
        const char* demos[] = {"zyldm1.dm2", "zyldm2.dm2", "zyldm3.dm2",
                               "zyldm4.dm2", "zyldm5.dm2", "zyldm6.dm2",
                               "zyldm7.dm2", "zyldm8.dm2", "zylmatch1.dm2"};
        const double tops[] = {480, 1080, 1680, 2280, 2910, 3480, 4080, 4680, 5280};
        // The point lies 300 twips, or 20 pixels, below each picture's top, clear of every
        // overlap: the shared strips are at most 5 rows high, and the title ends 9 rows into the
        // first picture. The three strip rows after the loop test the overlaps on purpose.
        for (int index = 1; index <= 9; ++index)
            QTest::newRow(qPrintable(QStringLiteral("imgJump%1").arg(index)))
                << AtTwips(1740, tops[index - 1] + 300) << demos[index - 1];
        QTest::newRow("strip 1/2") << AtTwips(900, 1095) << "zyldm2.dm2";
        QTest::newRow("strip 4/5") << AtTwips(900, 2910) << "zyldm5.dm2";
        QTest::newRow("strip 5/6") << AtTwips(900, 3510) << "zyldm6.dm2";
    }
    void demoPicturesLaunchTheirOwnDemo() {
        QFETCH(QPoint, at);
        QFETCH(QString, demo);
        Menu menu;
        // Only the demo expected for this row exists. If the point led to another picture, that
        // one's demo would be missing, and no process would be started.
        menu.platform.files.insert("c:\\quake2\\zyl\\demos\\" + demo.toStdString());
        menu.ClickWindowAt(at);
        QCOMPARE(menu.platform.started.size(), size_t(1));
        QCOMPARE(QString::fromStdString(menu.platform.started[0].arguments.back()), demo);
        QCOMPARE(menu.platform.endProgramCalls, 0);
    }

    void titleBackgroundAndKeysLaunchNothing() {
        Menu menu;
        // The demo is there so that a click passing through the title to the first picture would
        // really start something and be noticed.
        menu.platform.files.insert("c:\\quake2\\zyl\\demos\\zyldm1.dm2");
        menu.window.ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&menu.window));
        menu.ClickWindowAt(AtTwips(900, 500)); // the title, over the first picture
        menu.ClickWindowAt(AtTwips(60, 3000)); // the background
        // The keys go to the window itself and not to the focused picture. On a focused picture
        // Enter and Space do launch, as the keyboard tests show.
        for (int key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_1, Qt::Key_Tab})
            QTest::keyClick(&menu.window, Qt::Key(key));
        QVERIFY(menu.platform.started.empty());
        QVERIFY(menu.platform.CallsOf("FirstMatch").empty());
        QCOMPARE(menu.platform.endProgramCalls, 0);
        QVERIFY(menu.window.isVisible());
    }

    // A double-click is one click followed by a double-click, which nothing handles: one game, one
    // page. Two clicks apart are two.
    void doubleClickIsOneClick_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("started");
        QTest::newRow("demo picture 3") << AtTwips(1740, 1980) << 1;
        QTest::newRow("link") << AtTwips(300, 7050) << 1;
        QTest::newRow("title") << AtTwips(900, 300) << 0;
    }
    void doubleClickIsOneClick() {
        QFETCH(QPoint, at);
        QFETCH(int, started);
        Menu menu;
        menu.platform.files.insert("c:\\quake2\\zyl\\demos\\zyldm3.dm2");
        menu.window.ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&menu.window));
        // Sent to the native window and not to a widget, so that Qt turns the second press into a
        // double-click and picks the control itself, as with a real mouse. This needs the window
        // to be shown first.
        QTest::mouseDClick(menu.window.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(int(menu.platform.started.size()), started);
        QCOMPARE(menu.platform.pointer, PointerCode::WindowsOwn);
        menu.ClickWindowAt(at);
        menu.ClickWindowAt(at);
        // One start from the double-click and one from each of the two clicks make 3 for the
        // picture and the link; for the title it stays 3 * 0 = 0.
        QCOMPARE(int(menu.platform.started.size()), 3 * started);
    }

    // To assistive technology each picture is a button with its name, and pressing it clicks it:
    // the press returns first, and the click follows from the event loop.
    void picturesAreButtonsToAssistiveTechnology() {
        Menu menu;
        menu.platform.files.insert("c:\\quake2\\zyl\\demos\\zyldm3.dm2");
        // Qt owns the interfaces that queryAccessibleInterface returns, so they are not deleted
        // here.
        QAccessibleInterface* jump = QAccessible::queryAccessibleInterface(menu.window.imgJump(3));
        QVERIFY(jump);
        QCOMPARE(jump->role(), QAccessible::Button);
        QCOMPARE(jump->text(QAccessible::Name), QStringLiteral("Q2DM3"));
        QVERIFY(jump->actionInterface());
        QVERIFY(jump->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        jump->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Nothing may have started yet: the click is still waiting in the event loop, which runs
        // for the first time in the QTRY_COMPARE below.
        QVERIFY(menu.platform.started.empty());
        QTRY_COMPARE(menu.platform.started.size(), size_t(1));
        QCOMPARE(menu.platform.started[0].arguments.back(), "zyldm3.dm2");

        QAccessibleInterface* exit = QAccessible::queryAccessibleInterface(menu.window.imgExit());
        QVERIFY(exit);
        QCOMPARE(exit->role(), QAccessible::Button);
        QCOMPARE(exit->text(QAccessible::Name), QStringLiteral("Exit"));
        exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(menu.platform.endProgramCalls, 0);
        QTRY_COMPARE(menu.platform.endProgramCalls, 1);
    }

    // A press on a picture whose demo is missing answers before the message is shown.
    void pressOnAMissingDemoReturnsBeforeTheMessage() {
        Menu menu;
        QAccessibleInterface* jump = QAccessible::queryAccessibleInterface(menu.window.imgJump(1));
        jump->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(menu.platform.messages.empty());
        QTRY_COMPARE(menu.platform.messages.size(), size_t(1));
        QCOMPARE(menu.platform.messages[0], "File not found : c:\\quake2\\zyl\\demos\\zyldm1.dm2");
    }

    void windowDescriptionsAndLinkToAssistiveTechnology() {
        Menu menu;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&menu.window);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Vornak Menu"));

        const char* descriptions[] = {"Plays the demo zyldm1.dm2",   "Plays the demo zyldm2.dm2",
                                      "Plays the demo zyldm3.dm2",   "Plays the demo zyldm4.dm2",
                                      "Plays the demo zyldm5.dm2",   "Plays the demo zyldm6.dm2",
                                      "Plays the demo zyldm7.dm2",   "Plays the demo zyldm8.dm2",
                                      "Plays the demo zylmatch1.dm2"};
        for (int index = 1; index <= 9; ++index)
            QCOMPARE(QAccessible::queryAccessibleInterface(menu.window.imgJump(index))
                         ->text(QAccessible::Description),
                     QString::fromLatin1(descriptions[index - 1]));
        // Controls whose name already says what they do have an empty description; the demo
        // pictures need one because Q2DM1 does not tell that a demo is played.
        for (QWidget* other : {static_cast<QWidget*>(menu.window.imgExit()),
                               static_cast<QWidget*>(menu.window.imgClose())})
            QCOMPARE(QAccessible::queryAccessibleInterface(other)->text(QAccessible::Description),
                     QString());

        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(menu.window.lblKvURL());
        QVERIFY(link);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QString::fromLatin1(VORNAK_WEB_PAGE));
        QVERIFY(link->state().focusable);
        QVERIFY(link->actionInterface());
        // The lists are compared in order, so pressing has to come before setting the focus.
        QCOMPARE(link->actionInterface()->actionNames(),
                 (QStringList{QAccessibleActionInterface::pressAction(),
                              QAccessibleActionInterface::setFocusAction()}));
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(menu.platform.started.empty());
        QTRY_COMPARE(menu.platform.started.size(), size_t(1));
        QCOMPARE(menu.platform.started[0].program, "explorer");

        QAccessibleInterface* title = QAccessible::queryAccessibleInterface(menu.window.lblTitle());
        QVERIFY(!title->state().focusable);
    }

    void minimisedWindowIsNotOnTheScreenToAssistiveTechnology() {
        Menu menu;
        menu.window.ShowWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&menu.window));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&menu.window);
        QAccessibleInterface* jump = QAccessible::queryAccessibleInterface(menu.window.imgJump(1));
        // The same two interfaces are used through the whole test and asked for their state again
        // at each step, so the answer must follow the window and not be kept from the first query.
        QVERIFY(!window->state().offscreen && !window->state().invisible);
        QVERIFY(!jump->state().offscreen);
        menu.window.Minimise();
        QTRY_VERIFY(menu.window.isMinimized());
        QVERIFY(window->state().offscreen);
        QVERIFY(jump->state().offscreen);
        menu.window.showNormal();
        QTRY_VERIFY(!menu.window.isMinimized());
        QVERIFY(!window->state().offscreen);
    }

    void rightClickOnAPictureDoesNothing() {
        Menu menu;
        // With the demo in place a right click taken for a left one would start a process, so the
        // empty list below means something.
        menu.platform.files.insert("c:\\quake2\\zyl\\demos\\zyldm1.dm2");
        QTest::mouseClick(menu.window.imgJump(1), Qt::RightButton, {}, {60, 30});
        QTest::mouseClick(menu.window.imgClose(), Qt::MiddleButton, {}, {7, 7});
        QVERIFY(menu.platform.started.empty());
        QCOMPARE(menu.platform.endProgramCalls, 0);
    }
};

class MenuCloseTest : public QObject {
    Q_OBJECT
private slots:
    // The window system's own close (a keystroke, the taskbar's menu) runs none of the menu's
    // handlers but ends the program, also when the run went through the locate-game dialog, which
    // stays loaded, hidden. Qt says so only while its event loop runs, so the test runs one.
    void platformCloseEndsTheProgram() {
        FakePlatform platform;
        // The game exists, but no stored setting leads to it, so start-up opens the locate-game
        // dialog and makes no menu yet.
        platform.files = {"c:\\games\\quake2\\quake2.exe"};
        Launcher launcher(platform, kWindowsPaths);
        UiWindows windows(launcher, platform);
        launcher.StartUp(windows);
        QVERIFY(windows.FindExe() && !windows.Menu());
        // Only the folder is typed. What ends up in the settings, checked at the end, is the full
        // path with quake2.exe added.
        windows.FindExe()->txtPathName()->setText(QStringLiteral("c:\\games\\quake2"));
        windows.FindExe()->cmdOK()->click();
        QVERIFY(windows.Menu() && windows.Menu()->isVisible());
        QVERIFY(!windows.FindExe()->isVisible());

        // Queued now and run once exec() below has started, because the close must happen inside
        // the event loop. The menu is the timer's context, so the call is dropped if the menu is
        // gone by then.
        QTimer::singleShot(0, windows.Menu(), [&] { windows.Menu()->windowHandle()->close(); });
        // Keeps a failure from hanging the run: if closing the menu does not end the loop, this
        // ends it after 5 seconds with code 1, and the comparison with 0 fails. Its being still
        // active afterwards shows that the loop ended by itself.
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stuck.start(5000);

        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(stuck.isActive());
        QVERIFY(!windows.Menu()->isVisible());
        // The loop ended because Qt saw its last visible window closed, not through the menu's own
        // way of ending the program, so the fake counts nothing.
        QCOMPARE(platform.endProgramCalls, 0);
        QCOMPARE(platform.settings["Vornak Menu|Settings|Game Path"],
                 "c:\\games\\quake2\\quake2.exe");
    }
};

// The menu by keyboard alone: the reading order, the arrows among the demos, Enter and Space as a
// click, and the focus mark from the first key on.
class MenuKeyboardTest : public QObject {
    Q_OBJECT

    // A shown and active menu: the focus on its first demo picture, as the window system gives it.
    static bool ShowActive(Menu& menu) {
        menu.window.ShowWindow();
        return QTest::qWaitForWindowActive(&menu.window);
    }
    // Gives a readable word when nothing has the focus, so that a failed comparison says so
    // instead of showing an empty name.
    static QString Focused() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }
    // Sends the key to whichever control has the focus at that moment, so a series of calls
    // follows the focus as typing would. A failed QVERIFY in a helper returns from the helper
    // only; the failure is recorded and the test goes on.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key, modifiers);
    }

private slots:
    void tabGoesThroughTheControlsInReadingOrder() {
        Menu menu;
        QVERIFY(ShowActive(menu));
        QTRY_COMPARE(Focused(), QStringLiteral("imgJump1"));
        const QStringList forward = {"imgJump2",    "imgJump3", "imgJump4", "imgJump5", "imgJump6",
                                     "imgJump7",    "imgJump8", "imgJump9", "imgExit",  "lblKvURL",
                                     "imgMinimise", "imgClose", "imgJump1"};
        QStringList seen;
        // The window has thirteen stops, nine demos and four other controls. Thirteen Tabs from
        // imgJump1 therefore end on imgJump1 again, which shows that the order is a closed ring.
        for (int step = 0; step < forward.size(); ++step) {
            Key(Qt::Key_Tab);
            seen << Focused();
        }
        QCOMPARE(seen, forward);
        seen.clear();
        for (int step = 0; step < 3; ++step) {
            // Qt takes Tab together with Shift as a step backwards. From imgJump1 that goes round
            // the end of the ring to imgClose.
            Key(Qt::Key_Tab, Qt::ShiftModifier);
            seen << Focused();
        }
        QCOMPARE(seen, (QStringList{"imgClose", "imgMinimise", "lblKvURL"}));
        // The title line takes no focus.
        QCOMPARE(menu.window.lblTitle()->focusPolicy(), Qt::NoFocus);
        QVERIFY(menu.platform.started.empty());
        QCOMPARE(menu.platform.endProgramCalls, 0);
    }

    void upAndDownMoveAmongTheDemosOnly_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("down from 1") << "imgJump1" << int(Qt::Key_Down) << "imgJump2";
        QTest::newRow("down from 4") << "imgJump4" << int(Qt::Key_Down) << "imgJump5";
        // The arrows have a ring of their own: past the ninth demo comes the first, not imgExit as
        // with Tab. On the other controls the arrows leave the focus where it is.
        QTest::newRow("down from 9, round") << "imgJump9" << int(Qt::Key_Down) << "imgJump1";
        QTest::newRow("up from 5") << "imgJump5" << int(Qt::Key_Up) << "imgJump4";
        QTest::newRow("up from 1, round") << "imgJump1" << int(Qt::Key_Up) << "imgJump9";
        QTest::newRow("down on exit") << "imgExit" << int(Qt::Key_Down) << "imgExit";
        QTest::newRow("up on the link") << "lblKvURL" << int(Qt::Key_Up) << "lblKvURL";
        QTest::newRow("down on close") << "imgClose" << int(Qt::Key_Down) << "imgClose";
    }
    void upAndDownMoveAmongTheDemosOnly() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Menu menu;
        // Needed before setFocus: the application's focus widget only changes within the active
        // window, so without this Focused() would not report the control chosen below.
        QVERIFY(ShowActive(menu));
        menu.window.findChild<QWidget*>(from)->setFocus();
        QCOMPARE(Focused(), from);
        Key(Qt::Key(key));
        QCOMPARE(Focused(), to);
        QVERIFY(menu.platform.started.empty());
    }

    void enterAndSpaceDoWhatAClickDoes_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("started"); // the last argument of the one process started
        QTest::addColumn<int>("ends");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("Enter on 3")
            << "imgJump3" << int(Qt::Key_Return) << "zyldm3.dm2" << 0 << false;
        QTest::newRow("keypad Enter on 9")
            << "imgJump9" << int(Qt::Key_Enter) << "zylmatch1.dm2" << 0 << false;
        QTest::newRow("Space on 3")
            << "imgJump3" << int(Qt::Key_Space) << "zyldm3.dm2" << 0 << false;
        QTest::newRow("Space on exit") << "imgExit" << int(Qt::Key_Space) << "" << 1 << false;
        QTest::newRow("Enter on close") << "imgClose" << int(Qt::Key_Return) << "" << 1 << false;
        QTest::newRow("Space on minimise")
            << "imgMinimise" << int(Qt::Key_Space) << "" << 0 << true;
        // The slash is joined to the address by the compiler, as two string literals side by side,
        // so VORNAK_WEB_PAGE has to be defined as a literal.
        QTest::newRow("Enter on the link")
            << "lblKvURL" << int(Qt::Key_Return) << VORNAK_WEB_PAGE "/" << 0 << false;
        QTest::newRow("Space on the link")
            << "lblKvURL" << int(Qt::Key_Space) << VORNAK_WEB_PAGE "/" << 0 << false;
    }
    void enterAndSpaceDoWhatAClickDoes() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, started);
        QFETCH(int, ends);
        QFETCH(bool, minimised);
        Menu menu;
        // The assignment replaces everything the fake held, so the game itself is listed again
        // beside the two demos that the rows start.
        menu.platform.files = {"c:\\quake2\\quake2.exe", "c:\\quake2\\zyl\\demos\\zyldm3.dm2",
                               "c:\\quake2\\zyl\\demos\\zylmatch1.dm2"};
        QVERIFY(ShowActive(menu));
        auto* target = menu.window.findChild<QWidget*>(control);
        target->setFocus();
        // Both halves go to the control of the row and not to whatever has the focus by then,
        // since the action may already have minimised the window in between.
        QTest::keyPress(target, Qt::Key(key));
        QTest::keyRelease(target, Qt::Key(key));
        QCOMPARE(int(menu.platform.started.size()), started.isEmpty() ? 0 : 1);
        if (!started.isEmpty())
            QCOMPARE(QString::fromStdString(menu.platform.started[0].arguments.back()), started);
        QCOMPARE(menu.platform.endProgramCalls, ends);
        // Waits, because minimising may take effect through the event loop. In the rows that do
        // not minimise, the comparison holds at once.
        QTRY_COMPARE(menu.window.isMinimized(), minimised);
    }

    // A key held down repeats; it clicks once. Space pressed on one control and released on
    // another clicks neither.
    void heldKeysClickOnceAndSpaceNeedsItsRelease() {
        Menu menu;
        menu.platform.files.insert("c:\\quake2\\zyl\\demos\\zyldm3.dm2");
        QVERIFY(ShowActive(menu));
        Picture* three = menu.window.imgJump(3);
        three->setFocus();
        QTest::keyPress(three, Qt::Key_Return);
        // The last argument marks the press as an automatic repeat, as the system sends while a
        // key is held down. The first press clicks, and the two repeats must add nothing.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(three, &repeated);
        QApplication::sendEvent(three, &repeated);
        QTest::keyRelease(three, Qt::Key_Return);
        QCOMPARE(menu.platform.started.size(), size_t(1));
        const std::size_t afterEnter = 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(three, &press);
        QCOMPARE(menu.platform.started.size(), afterEnter); // not on the press
        // Moving the focus away must make the third picture forget its pressed Space: the release
        // is then sent to both pictures, and neither may click. The fourth never had a press of
        // its own.
        menu.window.imgJump(4)->setFocus();
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(menu.window.imgJump(4), &release);
        QApplication::sendEvent(three, &release);
        QCOMPARE(menu.platform.started.size(), afterEnter);
    }

    // Only the window's activation holds the size; the focus going from one control to the next
    // is no activation.
    void movingTheFocusIsNoActivation() {
        Menu menu;
        QVERIFY(ShowActive(menu));
        QTRY_COMPARE(menu.window.size(), QSize(239, 485));
        menu.window.setMinimumSize(0, 0);
        menu.window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // A size that no activation would leave, so any restoring of the size during the key
        // presses would show.
        menu.window.resize(300, 100);
        for (int step = 0; step < 5; ++step)
            Key(Qt::Key_Tab);
        // The five Tabs led from imgJump1 to imgJump6, so this arrow moves the focus too, to
        // imgJump5; both ways of moving it are covered.
        Key(Qt::Key_Up);
        QCOMPARE(menu.window.size(), QSize(300, 100));
        QEvent activate(QEvent::WindowActivate);
        // The counterpart of the check above: a real activation does bring the size back, so the
        // unchanged 300 x 100 was not merely a window that had stopped reacting.
        QApplication::sendEvent(&menu.window, &activate);
        QCOMPARE(menu.window.size(), QSize(239, 485));
    }

    // Left again and activated again, the window gives the focus back where it was.
    void reactivationKeepsTheFocusWhereItWas() {
        Menu menu;
        QVERIFY(ShowActive(menu));
        QTRY_COMPARE(Focused(), QStringLiteral("imgJump1"));
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("imgJump3"));
        // A second window takes the activation away. Waiting until it is active makes sure that
        // the menu was really left before it is activated again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        menu.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&menu.window));
        QCOMPARE(Focused(), QStringLiteral("imgJump3"));
    }

    // Before any key the window looks as it always has, the focused picture included; from the
    // first key on a dotted mark lies round the focused picture's plate, and the picture's own
    // pixels are as they were everywhere else.
    void focusMarkOnlyFromTheFirstKeyOn() {
        Menu menu;
        QVERIFY(ShowActive(menu));
        Picture* one = menu.window.imgJump(1);
        QTRY_VERIFY(one->hasFocus());
        // Both images are converted to the same format, so that the comparison is about colours
        // and not about how the pixels are stored.
        const QImage plain = one->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = LoadPicture(QStringLiteral(":/pictures/jump1.bmp"))
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(plain, picture);
        // Qt sets this attribute on a window when the focus is moved by keyboard. It must still be
        // unset here, although the first picture already has the focus.
        QVERIFY(!menu.window.testAttribute(Qt::WA_KeyboardFocusChange));

        // Shift alone moves nothing and clicks nothing, but it is a key.
        Key(Qt::Key_Shift);
        QVERIFY(one->hasFocus());
        const QImage marked = one->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The mark: rows 9 and 33, columns 0 and 129, every other pixel light.
        int light = 0;
        for (int y = 0; y < 43; ++y)
            for (int x = 0; x < 130; ++x) {
                const bool onMark = ((y == 9 || y == 33) && x >= 0 && x <= 129) ||
                                    ((x == 0 || x == 129) && y >= 9 && y <= 33);
                if (!onMark) {
                    // Off the line every pixel must equal the picture's own, so a mark that is
                    // shifted, thicker or filled fails here and not only in the count below.
                    QCOMPARE(marked.pixel(x, y), picture.pixel(x, y));
                } else if (marked.pixel(x, y) == qRgb(255, 255, 255)) {
                    // The line has 306 pixels, the corners counted once: 260 in the two rows and
                    // 46 in the two columns. Half of them is 153, and the limits of 140 and 170
                    // leave room for how the dots meet at the corners and for pixels that are
                    // white in the picture itself.
                    ++light;
                }
            }
        // 2 * 130 + 2 * 23 pixels on the line, half of them light.
        QVERIFY2(light >= 140 && light <= 170, qPrintable(QString::number(light)));

        // The mark follows the focus; the picture left behind is plain again.
        Key(Qt::Key_Down);
        QCOMPARE(one->grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
        QVERIFY(menu.window.imgJump(2)->grab().toImage().convertToFormat(QImage::Format_RGB32) !=
                LoadPicture(QStringLiteral(":/pictures/jump2.bmp"))
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32));
    }

    // The mouse neither moves the focus nor shows the mark.
    void clicksLeaveTheFocusAndTheLookAlone() {
        Menu menu;
        menu.platform.files.insert("c:\\quake2\\zyl\\demos\\zyldm3.dm2");
        QVERIFY(ShowActive(menu));
        QTRY_COMPARE(Focused(), QStringLiteral("imgJump1"));
        menu.Click(menu.window.imgJump(3), {60, 20});
        menu.Click(menu.window.lblKvURL(), {20, 10});
        // One start from the demo and one from the link show that both clicks arrived, so the
        // unmoved focus is not just the result of clicks that missed.
        QCOMPARE(menu.platform.started.size(), size_t(2));
        QCOMPARE(Focused(), QStringLiteral("imgJump1"));
        QVERIFY(!menu.window.testAttribute(Qt::WA_KeyboardFocusChange));
    }
};

// Written out because three test classes share one program. The application has to exist before
// any font or widget is used, and the font fallbacks go in before the first menu is built, since
// the label tests check the fonts really drawn.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    InstallFontFallbacks();
    MenuTest menu;
    MenuCloseTest close;
    MenuKeyboardTest keyboard;
    // Each qExec returns its number of failures. The single bar, unlike a double one, runs all
    // three classes even after a failure, and the result is 0 only if all of them are: 2 | 1 | 0
    // gives 3.
    return QTest::qExec(&menu, argc, argv) | QTest::qExec(&close, argc, argv) |
           QTest::qExec(&keyboard, argc, argv);
}
#include "menu_test.moc"

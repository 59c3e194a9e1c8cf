// SPDX-License-Identifier: MIT
// The locate-game dialog offscreen, against the recording fake: its look as properties, the
// keyboard, and what OK, Cancel and the close box leave behind.

#include "FakePlatform.h"
#include "Fonts.h"
#include "FrmFindExe.h"
#include "FrmMain.h"
#include "Launcher.h"
#include "QtFigures.h"
#include "RecordingWindows.h"
#include "Twips.h"
#include "UiWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <climits>

using namespace vornak;
using namespace vornak::ui;
using vornak::fake::FakePlatform;

namespace {

// The fake keeps settings under one string with bars between the parts, so a test that reads the
// stored path back has to build exactly this key.
const std::string kSettingName = "Vornak Menu|Settings|Game Path";

// Gives QCOMPARE a vector of the same type as the fake's logs, built from plain literals. The
// iterators do not convert to std::string, so the braces pick the vector's range constructor and
// not a list of two strings.
std::vector<std::string> Strings(std::initializer_list<const char*> texts) {
    return {texts.begin(), texts.end()};
}

// A dialog as start-up leaves it when the game was not found: nothing stored, the default path in
// memory.
struct Dialog {
    // Member order matters: platform is built first because launcher is handed it, and window
    // comes last because it takes both. Destruction runs the other way, so the window goes while
    // the other two still exist.
    FakePlatform platform;
    Launcher launcher{platform, kWindowsPaths};
    int menuOpened = 0;
    bool visibleWhenMenuOpened = false;
    // Stands in for opening the menu. It notes whether the dialog was still on screen at the
    // moment of the call, which a check made after the click could no longer tell. The lambda
    // names window inside its own initialiser, which works because it runs only later, when an
    // entry is accepted.
    FrmFindExe window{launcher, platform, [this] {
                          ++menuOpened;
                          visibleWhenMenuOpened = window.isVisible();
                      }};

    // The fake holds no files here, so start-up finds no game. Its calls are wiped afterwards, so
    // a test that expects an empty call list is judging the dialog alone. A file a test adds to
    // platform.files is therefore seen by the dialog but not by start-up.
    Dialog() {
        fake::RecordingWindows windows;
        launcher.StartUp(windows);
        platform.calls.clear();
    }

    // Waits until the window is active, since key events and QApplication::focusWidget() depend on
    // that. False means the wait timed out, so callers wrap it in QVERIFY.
    bool Show() {
        window.ShowWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // Keys go to the window, as the system would deliver them: to the focus widget, through the
    // shortcut map.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // windowHandle() is null until the native window exists, so Show() has to come before the
        // first Press().
        QTest::keyClick(window.windowHandle(), key, modifiers);
    }
    // Replaces the old text, then sends one key event per character straight to the entry,
    // wherever the focus is. Very long or unusual texts go in through setText() instead.
    void Type(const QString& text) {
        window.txtPathName()->clear();
        QTest::keyClicks(window.txtPathName(), text);
    }
    QWidget* Focused() const { return QApplication::focusWidget(); }
    // Checks the log and the store separately. The log was cleared after start-up but the settings
    // were not, so the second half would also catch a value that start-up had left behind.
    bool NothingWritten() const {
        return platform.CallsOf("WriteUserSetting").empty() && platform.settings.empty();
    }
};

} // namespace

// Qt Test runs the private slots in order, and a slot named with _data feeds rows to the slot of
// the same name without it. Tests build their own fake, launcher and window, so what passes from
// one to the next is limited to the font fallbacks and the application icon set in initTestCase.
class FindExeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Must run before a dialog is built: controls() checks the family actually drawn, not just
        // the one asked for.
        InstallFontFallbacks();
        // The program's own icon, which this dialog must not take over.
        QPixmap icon(32, 32);
        icon.fill(Qt::red);
        QApplication::setWindowIcon(QIcon(icon));
    }

    void windowSettings() {
        Dialog d;
        FrmFindExe& w = d.window;
        // Qt adds the system menu that a close box needs on Windows; nothing else is added.
        QCOMPARE(w.windowFlags() & ~Qt::WindowSystemMenuHint, Qt::Tool | Qt::CustomizeWindowHint |
                                                                  Qt::WindowTitleHint |
                                                                  Qt::WindowCloseButtonHint);
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint |
                                     Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)));
        QCOMPARE(w.windowTitle(), QStringLiteral("Vornak Menu"));
        QVERIFY(!QApplication::windowIcon().isNull());
        // QWidget::windowIcon() falls back to the application's icon when a widget has none set. A
        // null result therefore means the dialog set an empty icon itself, and the line above
        // makes sure there was something to fall back to.
        QVERIFY(w.windowIcon().isNull());
        // 5550 x 1380 twips of client area, and no way to change it.
        QCOMPARE(w.size(), QSize(370, 92));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(w.minimumSize(), QSize(370, 92));
        QCOMPARE(w.maximumSize(), QSize(370, 92));
        QVERIFY(!w.isSizeGripEnabled());
        // The system's colours and font for the window itself.
        QVERIFY(!w.testAttribute(Qt::WA_SetPalette));
        QVERIFY(!w.testAttribute(Qt::WA_SetFont));
        QVERIFY(!w.isModal());
    }

    // Positions are relative to the client area. For cmdOK, 4320 / 15 = 288, 120 / 15 = 8, 1215 /
    // 15 = 81 and 375 / 15 = 25. The buttons (288 + 81) and the entry (0 + 369) share a right edge
    // at 369, one pixel inside the 370-pixel window.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("expected");
        // Twips 4320, 120, 1215, 375 and so on, at 15 twips a pixel, halves away from zero.
        QTest::newRow("cmdOK") << "cmdOK" << QRect(288, 8, 81, 25);
        QTest::newRow("cmdCancel") << "cmdCancel" << QRect(288, 37, 81, 25);
        QTest::newRow("txtPathName") << "txtPathName" << QRect(0, 72, 369, 19);
        QTest::newRow("lblLabel") << "lblLabel" << QRect(8, 8, 273, 49);
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, expected);
        Dialog d;
        auto* control = d.window.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), expected);
        const QFont font = control->font();
        QCOMPARE(font.family(), QStringLiteral("Tahoma"));
        // The font drawn, so that a missing Tahoma (and its fallback) shows.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
        // pointSizeF() is needed because pointSize() is a whole number and would hide the quarter
        // point.
        QCOMPARE(font.pointSizeF(), 8.25);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
        QVERIFY(!font.underline());
        QVERIFY(!font.strikeOut());
    }

    void accessorsNameTheirControls() {
        Dialog d;
        QCOMPARE(d.window.cmdOK(), d.window.findChild<QPushButton*>("cmdOK"));
        QCOMPARE(d.window.cmdCancel(), d.window.findChild<QPushButton*>("cmdCancel"));
        QCOMPARE(d.window.txtPathName(), d.window.findChild<QLineEdit*>("txtPathName"));
        QCOMPARE(d.window.lblLabel(), d.window.findChild<QLabel*>("lblLabel"));
        // The search goes through children of children too, so this fails if a control is added to
        // the dialog or if one of the four gains a widget inside it.
        QCOMPARE(d.window.findChildren<QWidget*>().size(), 4);
    }

    void controlSettings() {
        Dialog d;
        FrmFindExe& w = d.window;
        QCOMPARE(w.cmdOK()->text(), QStringLiteral("&OK"));
        QVERIFY(w.cmdOK()->isDefault());
        QCOMPARE(w.cmdCancel()->text(), QStringLiteral("Cancel"));
        QVERIFY(!w.cmdCancel()->isDefault());
        // An auto-default button in a QDialog takes over as the default while it has the focus.
        // That is why Enter on Cancel presses Cancel, while in the entry it presses OK; enter()
        // checks both.
        QVERIFY(w.cmdCancel()->autoDefault());

        QLineEdit* entry = w.txtPathName();
        QVERIFY(entry->text().isEmpty());
        // QLineEdit stops at 32767 characters unless told otherwise, which would cut the
        // 100,000-character rows of badEntries().
        QCOMPARE(entry->maxLength(), INT_MAX);
        QCOMPARE(entry->echoMode(), QLineEdit::Normal);
        QVERIFY(!entry->isReadOnly());

        QLabel* label = w.lblLabel();
        QCOMPARE(label->text(),
                 QStringLiteral("Cannot Find the Quake2 Executable. Please enter the "
                                "path below (eg 'c:\\games\\quake2') :"));
        // Plain text keeps QLabel from guessing that the prompt is markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(label->wordWrap());
        // Keeps the label out of the Tab cycle, which has just three stops.
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // Wrapped in its box, the whole text fits: nothing is cut off at the bottom.
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
        const QRect needed =
            QFontMetrics(label->font())
                .boundingRect(QRect(QPoint(), label->size()),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label->text());
        QVERIFY2(needed.height() <= label->height(), qPrintable(QString::number(needed.height())));
        // Without this, a prompt laid out on a single line would pass the height check above while
        // running out of its box sideways.
        QVERIFY(needed.height() > QFontMetrics(label->font()).height()); // it does wrap
    }

    // Under the POSIX conventions the example is a folder such a user can type; it still fits.
    void posixPromptGivesAPosixExample() {
        // Built by hand because Dialog is tied to the Windows paths. Neither StartUp() nor a show
        // is needed: the prompt is already in place once the constructor has run.
        FakePlatform platform;
        Launcher launcher(platform, kPosixPaths);
        FrmFindExe window(launcher, platform, [] {});
        QLabel* label = window.lblLabel();
        QCOMPARE(label->text(),
                 QStringLiteral("Cannot Find the Quake2 Executable. Please enter the "
                                "path below (eg '/usr/local/games/quake2') :"));
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
    }

    // The prompt names the entry to assistive technology, which reads the two as label and
    // labelled; the buttons keep their own names, without the access key's ampersand.
    void promptLabelsTheEntryToAssistiveTechnology() {
        Dialog d;
        const QString prompt = QStringLiteral("Cannot Find the Quake2 Executable. Please enter the "
                                              "path below (eg 'c:\\games\\quake2') :");
        QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(d.window.txtPathName());
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(d.window.lblLabel());
        QVERIFY(entry && label);
        QCOMPARE(entry->role(), QAccessible::EditableText);
        QCOMPARE(entry->text(QAccessible::Name), prompt);
        // The relation is asked for from both ends, the entry's label and what the label labels. A
        // size of one on either side rules out a second, stray partner.
        const auto labelledBy = entry->relations(QAccessible::Label);
        QCOMPARE(labelledBy.size(), 1);
        QCOMPARE(labelledBy.first().first->object(), d.window.lblLabel());
        const auto labels = label->relations(QAccessible::Labelled);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), d.window.txtPathName());
        QCOMPARE(QAccessible::queryAccessibleInterface(d.window.cmdOK())->text(QAccessible::Name),
                 QStringLiteral("OK"));
        QCOMPARE(
            QAccessible::queryAccessibleInterface(d.window.cmdCancel())->text(QAccessible::Name),
            QStringLiteral("Cancel"));
        // The prompt shows as it did: no access key of its own.
        QCOMPARE(d.window.lblLabel()->text(), prompt);
    }

    void firstShowFocusesOkAndTabCycles() {
        Dialog d;
        QVERIFY(d.Show());
        FrmFindExe& w = d.window;
        QCOMPARE(d.Focused(), w.cmdOK());
        // Starting on OK, four Tabs go once round the three controls and one step further, which
        // proves the wrap from the entry back to OK. The focus is then on Cancel, and that is
        // where the backward list starts from.
        const QWidget* forward[] = {w.cmdCancel(), w.txtPathName(), w.cmdOK(), w.cmdCancel()};
        for (const QWidget* expected : forward) {
            d.Press(Qt::Key_Tab);
            QCOMPARE(d.Focused(), expected);
        }
        const QWidget* backward[] = {w.cmdOK(), w.txtPathName(), w.cmdCancel(), w.cmdOK()};
        for (const QWidget* expected : backward) {
            d.Press(Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(d.Focused(), expected);
        }
    }

    // The number of Tabs picks the control with the focus: 0 is OK, 1 is Cancel, 2 is the entry
    // and 3 is OK again after a full round.
    void enter_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("pressesOk");
        QTest::newRow("first show, Return") << 0 << Qt::Key_Return << true;
        QTest::newRow("first show, Enter") << 0 << Qt::Key_Enter << true;
        QTest::newRow("on Cancel, Return") << 1 << Qt::Key_Return << false;
        QTest::newRow("on Cancel, Enter") << 1 << Qt::Key_Enter << false;
        QTest::newRow("in the entry") << 2 << Qt::Key_Return << true;
        QTest::newRow("back on OK") << 3 << Qt::Key_Return << true;
    }
    void enter() {
        QFETCH(int, tabs);
        QFETCH(Qt::Key, key);
        QFETCH(bool, pressesOk);
        Dialog d;
        QVERIFY(d.Show());
        for (int i = 0; i < tabs; ++i)
            d.Press(Qt::Key_Tab);
        QSignalSpy ok(d.window.cmdOK(), &QPushButton::clicked);
        QSignalSpy cancel(d.window.cmdCancel(), &QPushButton::clicked);

        // Key_Enter is the keypad's key and arrives with the keypad modifier on a real keyboard;
        // Key_Return is the main one and has none.
        d.Press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        QCOMPARE(ok.size(), pressesOk ? 1 : 0);
        QCOMPARE(cancel.size(), pressesOk ? 0 : 1);
        if (pressesOk) {
            // The empty entry: its own test, then the executable's name after a bare separator.
            QCOMPARE(d.platform.CallsOf("FirstMatch"),
                     Strings({"FirstMatch ", "FirstMatch \\quake2.exe"}));
            QCOMPARE(d.platform.messages, Strings({"Cannot find the file : "}));
            QCOMPARE(d.platform.endProgramCalls, 0);
            QVERIFY(d.window.isVisible());
        } else {
            // The fake counts the request to end the program and returns, so the test goes on and
            // can check that Cancel neither looked for a file nor showed a message.
            QCOMPARE(d.platform.endProgramCalls, 1);
            QVERIFY(d.platform.messages.empty());
            QVERIFY(d.platform.CallsOf("FirstMatch").empty());
        }
        QVERIFY(d.NothingWritten());
        QCOMPARE(d.menuOpened, 0);
    }

    void escapeDoesNothing_data() {
        QTest::addColumn<int>("tabs");
        QTest::newRow("on OK") << 0;
        QTest::newRow("on Cancel") << 1;
        QTest::newRow("in the entry") << 2;
    }
    void escapeDoesNothing() {
        QFETCH(int, tabs);
        Dialog d;
        QVERIFY(d.Show());
        for (int i = 0; i < tabs; ++i)
            d.Press(Qt::Key_Tab);
        QWidget* focused = d.Focused();
        // QDialog normally rejects itself on Escape, which would hide it and emit finished. The
        // spy catches that even if something showed the window again.
        QSignalSpy finished(&d.window, &QDialog::finished);
        QSignalSpy ok(d.window.cmdOK(), &QPushButton::clicked);
        QSignalSpy cancel(d.window.cmdCancel(), &QPushButton::clicked);

        d.Press(Qt::Key_Escape);
        // Lets posted events run first, so that a close or click queued by the key would show in
        // the checks below.
        QCoreApplication::processEvents();

        QVERIFY(d.window.isVisible());
        QCOMPARE(finished.size(), 0);
        QCOMPARE(ok.size(), 0);
        QCOMPARE(cancel.size(), 0);
        QCOMPARE(d.Focused(), focused);
        // The log has been empty since the constructor, so this also shows that opening the dialog
        // and moving the focus make no logged call.
        QVERIFY(d.platform.calls.empty());
    }

    void altOPressesOk_data() {
        QTest::addColumn<int>("tabs");
        QTest::newRow("on OK") << 0;
        QTest::newRow("on Cancel") << 1;
        QTest::newRow("in the entry") << 2;
    }
    void altOPressesOk() {
        QFETCH(int, tabs);
        Dialog d;
        // The file and a matching entry are in place before the show, so a press of OK succeeds
        // and its effect can be told from no press at all.
        d.platform.files = {"c:\\games\\quake2\\quake2.exe"};
        d.window.txtPathName()->setText(QStringLiteral("c:\\games\\quake2"));
        QVERIFY(d.Show());
        for (int i = 0; i < tabs; ++i)
            d.Press(Qt::Key_Tab);
        QSignalSpy cancel(d.window.cmdCancel(), &QPushButton::clicked);

        d.Press(Qt::Key_O, Qt::AltModifier);

        // An access key presses the button with an animated click, released a moment later, so the
        // result has to be waited for. The mouse clicks in the other tests take effect at once.
        QTRY_COMPARE(d.menuOpened, 1);
        QCOMPARE(cancel.size(), 0);
        QCOMPARE(d.launcher.GamePath(), "c:\\games\\quake2\\quake2.exe");
        QVERIFY(!d.window.isVisible());
    }

    void failedThenCorrectedEntry() {
        Dialog d;
        QVERIFY(d.Show());
        // The game is there from the start, so the first try fails because of its entry alone:
        // neither c:\games nor c:\games\quake2.exe is a known file.
        d.platform.files = {"c:\\games\\quake2\\quake2.exe"};

        d.Type(QStringLiteral("c:\\games"));
        QTest::mouseClick(d.window.cmdOK(), Qt::LeftButton);
        QCOMPARE(d.platform.messages, Strings({"Cannot find the file : c:\\games"}));
        QVERIFY(d.window.isVisible());
        QCOMPARE(d.window.txtPathName()->text(), QStringLiteral("c:\\games"));
        QCOMPARE(d.menuOpened, 0);
        QVERIFY(d.NothingWritten());
        // A failed try must leave the default path in memory as start-up set it.
        QCOMPARE(d.launcher.GamePath(), "c:\\quake2\\quake2.exe");

        // The closing backslash must not be doubled: the path found has a single separator before
        // quake2.exe.
        d.Type(QStringLiteral("c:\\games\\quake2\\"));
        QTest::mouseClick(d.window.cmdOK(), Qt::LeftButton);
        QCOMPARE(d.launcher.GamePath(), "c:\\games\\quake2\\quake2.exe");
        QCOMPARE(d.platform.settings[kSettingName], "c:\\games\\quake2\\quake2.exe");
        // Counted over both tries, so the failed one wrote nothing; likewise the single message is
        // still the one from the first try.
        QCOMPARE(d.platform.CallsOf("WriteUserSetting").size(), std::size_t(1));
        QCOMPARE(d.platform.messages.size(), std::size_t(1));
        QCOMPARE(d.menuOpened, 1);
        QVERIFY(!d.visibleWhenMenuOpened); // hidden first, then the menu
        QVERIFY(!d.window.isVisible());
        QCOMPARE(d.platform.endProgramCalls, 0);
    }

    void cancelAfterFailedTriesStoresNothing() {
        Dialog d;
        QVERIFY(d.Show());
        // One entry is a folder and the other a full file name. The fake knows no files, so both
        // fail, with one message each.
        for (const char* entry : {"c:\\nowhere", "d:\\quake2\\quake2.exe"}) {
            d.Type(QString::fromLatin1(entry));
            QTest::mouseClick(d.window.cmdOK(), Qt::LeftButton);
        }
        QCOMPARE(d.platform.messages.size(), std::size_t(2));

        QTest::mouseClick(d.window.cmdCancel(), Qt::LeftButton);

        QCOMPARE(d.platform.endProgramCalls, 1);
        // Ending the program has to be the last thing asked of the platform, with nothing stored
        // after it.
        QCOMPARE(d.platform.calls.back(), "EndProgram");
        QVERIFY(d.NothingWritten());
        QCOMPARE(d.launcher.GamePath(), "c:\\quake2\\quake2.exe");
        QCOMPARE(d.menuOpened, 0);
    }

    // The close box asks the window to close as the window system does. The program then ends
    // because the last window Qt counts is gone, not by a handler of the dialog's own; Qt only
    // says so while its event loop runs, so the test runs one.
    void closeBoxEndsTheProgramAndStoresNothing() {
        Dialog d;
        QVERIFY(d.Show());
        // The entry is one OK would accept, so the empty call list at the end shows that closing
        // does not even look it up.
        d.Type(QStringLiteral("c:\\games\\quake2"));
        d.platform.files = {"c:\\games\\quake2\\quake2.exe"};
        // Qt leaves tool windows out of the ones it counts by default, so this signal comes only
        // if the dialog is set to be counted.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // Fires once exec() below is running, which is when Qt reacts to the last window closing.
        QTimer::singleShot(0, &d.window, [&d] { d.window.windowHandle()->close(); });
        QTimer stuck;
        // A way out if closing does not end the loop: after five seconds it exits with 1 instead
        // of hanging.
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stuck.start(5000);

        const int exitCode = QCoreApplication::exec();

        QCOMPARE(exitCode, 0);
        // Still running means the loop ended before the five seconds were up, so the guard did not
        // end it.
        QVERIFY(stuck.isActive());
        QCOMPARE(lastClosed.size(), 1);
        QVERIFY(!d.window.isVisible());
        QVERIFY(d.platform.calls.empty());
        QCOMPARE(d.menuOpened, 0);
    }

    // Rows with an empty last column must fail and leave everything as it was; the others must be
    // found and stored. The files column is what the fake's disk holds.
    void badEntries_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("found"); // empty: the user is told instead
        QTest::newRow("empty") << QString() << QStringList() << QString();
        QTest::newRow("one character") << "q" << QStringList() << QString();
        QTest::newRow("one character, found")
            << "q" << QStringList{"q\\quake2.exe"} << "q\\quake2.exe";
        QTest::newRow("100,000 characters") << QString(100000, 'a') << QStringList() << QString();
        QTest::newRow("100,000 characters, found")
            << QString(100000, 'b') << QStringList{QString(100000, 'b') + "\\quake2.exe"}
            << QString(100000, 'b') + "\\quake2.exe";
        QTest::newRow("non-ASCII, found")
            << QStringLiteral("c:\\jeux\\qu\u00e9bec\\\u0436\u30b2")
            << QStringList{QStringLiteral("c:\\jeux\\qu\u00e9bec\\\u0436\u30b2\\quake2.exe")}
            << QStringLiteral("c:\\jeux\\qu\u00e9bec\\\u0436\u30b2\\quake2.exe");
        QTest::newRow("non-ASCII")
            << QStringLiteral("c:\\spi\u00eble\\\U0001F3AE") << QStringList() << QString();
        QTest::newRow("wildcards") << "c:\\qu?ke2\\*" << QStringList() << QString();
        // The file exists under the name without the control characters, so if the dialog stripped
        // them, the entry would be found and the row would fail.
        QTest::newRow("control characters") << QStringLiteral("c:\\quake2\t\x01\x1b\x7f")
                                            << QStringList{"c:\\quake2\\quake2.exe"} << QString();
        QTest::newRow("folder") << "c:\\quake2" << QStringList{"c:\\quake2\\quake2.exe"}
                                << "c:\\quake2\\quake2.exe";
        // A folder that carries the executable's name is not the executable.
        QTest::newRow("folder named like the game")
            << "c:\\odd\\quake2.exe" << QStringList{"c:\\odd\\quake2.exe\\quake2.exe"}
            << "c:\\odd\\quake2.exe\\quake2.exe";
    }
    void badEntries() {
        QFETCH(QString, entry);
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        Dialog d;
        // toStdString() gives UTF-8, so the accented and other non-ASCII paths reach the fake in
        // that encoding, and the result is read back with fromStdString().
        for (const QString& file : files)
            d.platform.files.insert(file.toStdString());
        QVERIFY(d.Show());
        d.window.txtPathName()->setText(entry);
        // Makes sure the entry kept the text whole, since a shortened or altered one would test
        // something else.
        QCOMPARE(d.window.txtPathName()->text(), entry);

        QTest::mouseClick(d.window.cmdOK(), Qt::LeftButton);

        if (found.isEmpty()) {
            QCOMPARE(d.platform.messages,
                     std::vector<std::string>{"Cannot find the file : " + entry.toStdString()});
            QVERIFY(d.window.isVisible());
            QCOMPARE(d.window.txtPathName()->text(), entry);
            QVERIFY(d.NothingWritten());
            QCOMPARE(d.menuOpened, 0);
        } else {
            QVERIFY(d.platform.messages.empty());
            QCOMPARE(QString::fromStdString(d.launcher.GamePath()), found);
            QCOMPARE(QString::fromStdString(d.platform.settings[kSettingName]), found);
            QVERIFY(!d.window.isVisible());
            QCOMPARE(d.menuOpened, 1);
        }
    }

    // At 15 twips a pixel, 15015 x 10515 is 1001 x 701 pixels, and 15007 x 10501 comes out at no
    // whole number. In the last row the client area alone is 5550 x 1380 twips, so the left edge
    // falls at or beyond (3000 - 5550) / 2 = -1275 twips, or -85 pixels: negative positions must
    // be kept.
    void loadCentresTheOuterSize_data() {
        QTest::addColumn<QSizeF>("screenTwips");
        QTest::newRow("1024 x 768") << QSizeF(15360, 11520);
        QTest::newRow("odd pixels") << QSizeF(15015, 10515);
        QTest::newRow("not whole pixels") << QSizeF(15007, 10501);
        QTest::newRow("smaller than the dialog") << QSizeF(3000, 1000);
    }
    void loadCentresTheOuterSize() {
        QFETCH(QSizeF, screenTwips);
        Dialog d;
        // Set after the dialog is built, so Load() has to ask for the screen size when it runs. It
        // is called directly, without a show, which lets the off-screen row keep its position.
        d.platform.screen = {screenTwips.width(), screenTwips.height()};

        d.window.Load();

        const QRect frame = d.window.frameGeometry();
        // Offscreen, Qt draws a frame of its own, so the outer and the client size differ here and
        // centring the wrong one shows.
        QVERIFY(frame.size() != d.window.size());
        // The sum stays in twips until the end and is rounded once. Halving whole pixels instead
        // could land one pixel off for the odd and fractional screens.
        const QPoint expected(
            kLogicalUnits.ToPixels((screenTwips.width() - kLogicalUnits.ToTwips(frame.width())) /
                                   2),
            kLogicalUnits.ToPixels((screenTwips.height() - kLogicalUnits.ToTwips(frame.height())) /
                                   2));
        QCOMPARE(frame.topLeft(), expected);
        // For a top-level window pos() includes the frame, so it has to agree with the frame's
        // corner and not with the client area's.
        QCOMPARE(d.window.pos(), expected);
    }

    // The first show runs Load once and keeps its place. (The offscreen platform nudges a window
    // that starts above or left of the screen, so this one stays on it.)
    void firstShowIsCentredAndLoadRunsOnce() {
        Dialog d;
        QVERIFY(d.Show());
        const QSize outer = d.window.frameGeometry().size();
        // The test leaves the screen size alone, so 15360 x 11520 twips, or 1024 x 768 pixels, is
        // what the fake starts with.
        const QPoint centred(
            kLogicalUnits.ToPixels((15360 - kLogicalUnits.ToTwips(outer.width())) / 2),
            kLogicalUnits.ToPixels((11520 - kLogicalUnits.ToTwips(outer.height())) / 2));
        QCOMPARE(d.window.pos(), centred);

        d.window.hide();
        // A much smaller screen would give another centre, so a second run of Load() on the next
        // show would move the window and be caught.
        d.platform.screen = {3000, 3000};
        QVERIFY(d.Show());
        QCOMPARE(d.window.pos(), centred);
    }

    // Start-up that finds no game opens this dialog alone and writes nothing; its OK then opens
    // the menu through the same window set.
    void startUpWithoutGame() {
        // Uses the real window set in place of the recording one and its callback, so the
        // hand-over from dialog to menu is tested with both real windows.
        FakePlatform platform;
        Launcher launcher(platform, kWindowsPaths);
        UiWindows windows(launcher, platform);
        platform.programFolder = "c:\\menu";

        launcher.StartUp(windows);

        QVERIFY(windows.FindExe());
        QVERIFY(QTest::qWaitForWindowActive(windows.FindExe()));
        // Menu() is null until the menu has been opened, so the same accessor shows first that
        // start-up did not open it and later that OK did.
        QVERIFY(!windows.Menu());
        QVERIFY(platform.CallsOf("WriteUserSetting").empty());
        QVERIFY(platform.messages.empty());

        // The game appears only after start-up has failed to find it, so the path stored at the
        // end must come from the dialog's OK.
        platform.files = {"c:\\quake2\\quake2.exe"};
        windows.FindExe()->txtPathName()->setText(QStringLiteral("c:\\quake2"));
        QTest::mouseClick(windows.FindExe()->cmdOK(), Qt::LeftButton);

        QVERIFY(!windows.FindExe()->isVisible());
        QVERIFY(windows.Menu());
        QVERIFY(windows.Menu()->isVisible());
        QCOMPARE(platform.settings[kSettingName], "c:\\quake2\\quake2.exe");
    }
};

// Supplies main() with an application object, which the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FindExeTest)
#include "findexe_test.moc"

// SPDX-License-Identifier: MIT
// The windows' handlers without any toolkit, against the recording platform and one fake window:
// what each event does to the window and to the rest of the system, under both path conventions.
// The same tests run in the Windows build.

#include "FakePlatform.h"
#include "FakeWindow.h"
#include "FindExeHandlers.h"
#include "Launcher.h"
#include "MenuHandlers.h"
#include "MenuLayout.h"
#include "RecordingWindows.h"
#include "SettledLauncher.h"
#include "WindowDrag.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vornak;
using namespace vornak::ui;
using fake::FakePlatform;
using fake::FakeWindow;
using fake::StartedProcess;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Calls = std::vector<std::string>;

// The menu as start-up leaves it: GamePath settled from the stored setting.
struct Menu {
    // Members are built in the order they are declared, whatever the initialiser list says.
    // launcher takes platform, and handlers takes launcher, platform and window, so each stands
    // below what it needs.
    FakePlatform platform;
    Launcher launcher;
    FakeWindow window;
    MenuHandlers handlers{launcher, platform, window};

    Menu(const PathConventions& paths, const std::string& gamePath) : launcher(platform, paths) {
        // The conventions are told apart by address, not by content: a copy of kWindowsPaths
        // passed in here would leave the fake file system case-sensitive.
        platform.caseInsensitiveNames = &paths == &kWindowsPaths;
        // Tests below compare platform.calls as a whole with what one click does, so this step
        // must leave nothing of its own in that record.
        fake::SettleGamePath(platform, launcher, gamePath);
    }
};

// One row per path convention. demoFolder ends in its separator, so tests get a full path by
// appending the bare demo name, and name only labels a failed expectation.
struct Conventions {
    const PathConventions* paths;
    const char* gamePath;
    const char* demoFolder;
    const char* name;
};
// Order matters here: the close, exit and link test takes element 0 as Windows and element 1 as
// POSIX to pair each with its opener.
const Conventions kConventions[] = {
    {&kWindowsPaths, "c:\\quake2\\quake2.exe", "c:\\quake2\\zyl\\demos\\", "Windows"},
    {&kPosixPaths, "/usr/local/games/quake2/quake2", "/usr/local/games/quake2/zyl/demos/", "POSIX"},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The menu

TEST(MenuLoad, CentresTheCreationSizeAndNegativeResultsStand) {
    struct Case {
        double screenWidth, screenHeight; // twips
        double left, top;
    };
    // Each expectation is (screen - window) / 2 with the fake's starting size of 3600 x 7305. For
    // the first row, (15360 - 3600) / 2 = 5880 and (11520 - 7305) / 2 = 2107.5. A screen smaller
    // than the window gives a negative result, which is kept and not clamped to 0.
    const Case cases[] = {
        {15360, 11520, 5880, 2107.5}, // 1024 x 768 pixels
        {15360, 11535, 5880, 2115},   // one pixel more: centring the held size would give 2127.5
        {9600, 7200, 3000, -52.5},    // 640 x 480: lower than the window
        {3000, 9000, -300, 847.5},    // narrower than the window
        {15007, 10501, 5703.5, 1598}, // not whole pixels
    };
    for (const Case& c : cases) {
        Menu menu(kWindowsPaths, "c:\\quake2\\quake2.exe");
        // The screen has to be set before Load, which works out the position from it. Every row
        // gets a new Menu, so the call list checked below holds this one load only.
        menu.platform.screen = {c.screenWidth, c.screenHeight};
        menu.handlers.Load();
        // Exact comparison of doubles works here because every expected value is a whole number or
        // a half, which binary floating point holds without error.
        EXPECT_EQ(menu.window.left, c.left) << c.screenWidth << " x " << c.screenHeight;
        EXPECT_EQ(menu.window.top, c.top) << c.screenWidth << " x " << c.screenHeight;
        // Each step reads the window just before its own assignment; the size is not touched.
        EXPECT_THAT(menu.window.calls, ElementsAre("height", "SetTop " + FakeWindow::Text(c.top),
                                                   "width", "SetLeft " + FakeWindow::Text(c.left)));
    }
}

TEST(MenuShow, LoadsOnceBeforeTheFirstShow) {
    Menu menu(kWindowsPaths, "c:\\quake2\\quake2.exe");
    menu.handlers.Show();
    // The screen changes between the two calls so that a second load would show: it would add
    // SetTop -2152.5 and SetLeft -300 to the list. The expected calls hold one positioning, then
    // two plain Shows.
    menu.platform.screen = {3000, 3000};
    menu.handlers.Show();
    EXPECT_THAT(menu.window.calls,
                ElementsAre("height", "SetTop 2107.5", "width", "SetLeft 5880", "Show", "Show"));
}

// The rule the rows pin down: both sizes are read first, and if either differs from 3590 x 7280
// both are set, height before width. Only when both already match is nothing set.
TEST(MenuGotFocus, HoldsTheSizeOnEveryActivationReadingHeightThenWidth) {
    struct Case {
        double width, height;
        double grain; // twips the view keeps sizes in; 0 keeps them exactly
        Calls calls;
        // What the window reports afterwards. It differs from the size asked for when the view
        // rounds: with a grain of 15, 3590 is kept as 3585 and 7280 as 7275.
        double heldWidth, heldHeight;
    };
    // The third and fourth rows have one dimension right and the other wrong, and still expect
    // both setters. The second row is the only one where the reads alone are enough.
    const Case cases[] = {
        {3600, 7305, 0, {"height", "width", "SetHeight 7280", "SetWidth 3590"}, 3590, 7280},
        {3590, 7280, 0, {"height", "width"}, 3590, 7280},
        {3590, 7000, 0, {"height", "width", "SetHeight 7280", "SetWidth 3590"}, 3590, 7280},
        {4000, 7280, 0, {"height", "width", "SetHeight 7280", "SetWidth 3590"}, 3590, 7280},
        // Whole pixels: 3590 and 7280 are no whole pixels, so every activation sets them again.
        {3585, 7275, 15, {"height", "width", "SetHeight 7280", "SetWidth 3590"}, 3585, 7275},
    };
    for (const Case& c : cases) {
        Menu menu(kWindowsPaths, "c:\\quake2\\quake2.exe");
        menu.window.width = c.width;
        menu.window.height = c.height;
        menu.window.grain = c.grain;
        // A position other than the fake's starting one, so the checks below would notice if
        // holding the size also moved the window.
        menu.window.left = 100, menu.window.top = 200;
        menu.handlers.GotFocus();
        // The whole list is compared, so an extra read, a missing setter or a changed order fails
        // as well as a wrong value.
        EXPECT_EQ(menu.window.calls, c.calls) << c.width << " x " << c.height;
        EXPECT_EQ(menu.window.width, c.heldWidth);
        EXPECT_EQ(menu.window.height, c.heldHeight);
        EXPECT_EQ(menu.window.left, 100);
        EXPECT_EQ(menu.window.top, 200);
    }
}

TEST(MenuClicks, DemoPicturesLaunchTheirOwnDemoUnderEachConvention) {
    // In picture order, while the click's index counts from 1: index 1 is demos[0] and index 9 is
    // demos[8], the one name that does not follow the zyldm pattern.
    const char* demos[] = {"zyldm1.dm2", "zyldm2.dm2", "zyldm3.dm2", "zyldm4.dm2",   "zyldm5.dm2",
                           "zyldm6.dm2", "zyldm7.dm2", "zyldm8.dm2", "zylmatch1.dm2"};
    for (const Conventions& c : kConventions) {
        for (std::int16_t index = 1; index <= 9; ++index) {
            Menu menu(*c.paths, c.gamePath);
            const std::string demo = demos[index - 1];
            // The launch looks for the demo file first, so it has to exist in the fake file
            // system; without this line the click would only report a missing file, as the next
            // test shows.
            menu.platform.files.insert(c.demoFolder + demo);
            menu.handlers.JumpClick(index);
            // The arguments are separate list elements, not one command line, and the demo is
            // passed by its bare name although the file check uses the full path.
            const StartedProcess expected{
                c.gamePath, {"+game", "zyl", "+demomap", demo}, WindowStyle::NormalFocus};
            EXPECT_THAT(menu.platform.started, ElementsAre(expected)) << c.name << " " << index;
            EXPECT_THAT(menu.window.calls, IsEmpty());
            EXPECT_EQ(menu.platform.endProgramCalls, 0);
        }
    }
}

TEST(MenuClicks, MissingDemoIsReportedAndStartsNothing) {
    for (const Conventions& c : kConventions) {
        Menu menu(*c.paths, c.gamePath);
        // Nothing was put into platform.files, so the search for the ninth demo fails. The message
        // then carries the full path in the convention's own separators, and no process is
        // started.
        menu.handlers.JumpClick(9);
        EXPECT_THAT(menu.platform.messages,
                    ElementsAre(std::string("File not found : ") + c.demoFolder + "zylmatch1.dm2"));
        EXPECT_THAT(menu.platform.started, IsEmpty());
    }
}

TEST(MenuClicks, CloseAndExitEndTheProgramMinimiseMinimisesTheLinkOpensThePage) {
    // Pointers into kConventions, paired with the program each system uses to open a page:
    // explorer for the Windows row, xdg-open for the POSIX row.
    const std::pair<const Conventions*, const char*> openers[] = {
        {&kConventions[0], "explorer"},
        {&kConventions[1], "xdg-open"},
    };
    for (const auto& [c, opener] : openers) {
        // Each action gets its own Menu, so its calls can be checked without those of the action
        // before.
        Menu close(*c->paths, c->gamePath);
        close.handlers.CloseClick();
        EXPECT_EQ(close.platform.endProgramCalls, 1);

        Menu exit(*c->paths, c->gamePath);
        exit.handlers.ExitClick();
        EXPECT_EQ(exit.platform.endProgramCalls, 1);
        // The complete records are compared, not only the count: Exit and Close must ask the same
        // things of the platform in the same order.
        EXPECT_EQ(exit.platform.calls, close.platform.calls);

        Menu minimise(*c->paths, c->gamePath);
        minimise.handlers.MinimiseClick();
        EXPECT_THAT(minimise.window.calls, ElementsAre("Minimise"));
        EXPECT_EQ(minimise.platform.endProgramCalls, 0);

        Menu link(*c->paths, c->gamePath);
        link.handlers.UrlClick();
        // The second click is deliberate: every click starts the opener again, so two equal
        // processes are expected and no state from the first click suppresses the second.
        link.handlers.UrlClick();
        // The page address gets a slash appended, and the process starts without taking the focus,
        // unlike a demo, which is started with NormalFocus.
        const StartedProcess page{
            opener, {std::string(VORNAK_WEB_PAGE) + "/"}, WindowStyle::NormalNoFocus};
        EXPECT_THAT(link.platform.started, ElementsAre(page, page));
        EXPECT_THAT(link.window.calls, IsEmpty());

        // None of the four actions may write a user setting; the constructor's own work is not in
        // the way, since the records start clean.
        for (const Menu* menu : {&close, &exit, &minimise, &link})
            EXPECT_THAT(menu->platform.CallsOf("WriteUserSetting"), IsEmpty());
    }
}

// Both views hand a click on any control of the table to Click, which does what the row says.
TEST(MenuClicks, EachControlOfTheTableDoesWhatItsNameSays) {
    struct Case {
        const char* name;
        std::int16_t index;
        Calls platformCalls;
        Calls windowCalls;
    };
    // A demo click has a fixed order: change drive, change to the game's folder, look for the
    // demo, then start the game. The number after @ is the window style, 1 where the tests above
    // expect NormalFocus and 4 where they expect NormalNoFocus. The title's row is empty on both
    // sides because clicking it does nothing.
    const Case cases[] = {
        {"imgClose", 0, {"EndProgram"}, {}},
        {"imgMinimise", 0, {}, {"Minimise"}},
        {"imgExit", 0, {"EndProgram"}, {}},
        {"lblKvURL", 0, {"StartProcess explorer | " + std::string(VORNAK_WEB_PAGE) + "/ @4"}, {}},
        {"lblTitle", 0, {}, {}},
        {"imgJump",
         1,
         {"ChangeDrive c", "ChangeFolder c:\\quake2\\",
          "FirstMatch c:\\quake2\\zyl\\demos\\zyldm1.dm2",
          "StartProcess c:\\quake2\\quake2.exe | +game | zyl | +demomap | zyldm1.dm2 @1"},
         {}},
        {"imgJump",
         9,
         {"ChangeDrive c", "ChangeFolder c:\\quake2\\",
          "FirstMatch c:\\quake2\\zyl\\demos\\zylmatch1.dm2",
          "StartProcess c:\\quake2\\quake2.exe | +game | zyl | +demomap | zylmatch1.dm2 @1"},
         {}},
    };
    for (const Case& c : cases) {
        Menu menu(kWindowsPaths, "c:\\quake2\\quake2.exe");
        // Both demos are present for every row; rows that launch nothing never look for them, so
        // one setup serves the whole table.
        menu.platform.files.insert("c:\\quake2\\zyl\\demos\\zyldm1.dm2");
        menu.platform.files.insert("c:\\quake2\\zyl\\demos\\zylmatch1.dm2");
        const std::size_t place = MenuPlace(c.name, c.index);
        // ASSERT and not EXPECT, because the place is used as an index two lines on: a name
        // missing from the table must end the test here instead of reading past the array.
        ASSERT_LT(place, kMenuControls.size()) << c.name << c.index;
        menu.handlers.Click(kMenuControls[place]);
        EXPECT_EQ(menu.platform.calls, c.platformCalls) << c.name << c.index;
        EXPECT_EQ(menu.window.calls, c.windowCalls) << c.name << c.index;
    }
}

// The keyboard's way through the menu, which both views follow: Tab in reading order round the
// end, the arrows among the nine demo pictures only.
namespace {

// Turns a place into text so that failures read as control names. A place at or past the table's
// size becomes "none", which is how the tests see that there is no neighbour. The index is added
// only when it is not 0: imgJump with 3 gives "imgJump3", imgExit stays "imgExit".
std::string NameAt(std::size_t place) {
    if (place >= kMenuControls.size())
        return "none";
    const MenuControl& control = kMenuControls[place];
    return std::string(control.name) + (control.index ? std::to_string(control.index) : "");
}

} // namespace

TEST(MenuKeyboard, TabGoesThroughTheControlsInReadingOrderRoundTheEnd) {
    // The thirteen controls that take the focus; lblTitle is left out because Tab passes it by.
    const std::vector<std::string> reading = {
        "imgJump1", "imgJump2", "imgJump3", "imgJump4", "imgJump5",    "imgJump6", "imgJump7",
        "imgJump8", "imgJump9", "imgExit",  "lblKvURL", "imgMinimise", "imgClose"};
    std::vector<std::string> forward, backward;
    // Starting on the last control makes the first step test the wrap to imgJump1. After thirteen
    // steps place is back on imgClose, which is also where the backward walk below has to begin.
    std::size_t place = MenuPlace("imgClose");
    // The assignment inside the call carries each result into the next step, so one wrong
    // neighbour shifts everything after it.
    for (std::size_t step = 0; step < reading.size(); ++step)
        forward.push_back(NameAt(place = MenuTabNeighbour(place, true)));
    EXPECT_EQ(forward, reading);
    for (std::size_t step = 0; step < reading.size(); ++step)
        backward.push_back(NameAt(place = MenuTabNeighbour(place, false)));
    // Back from the last, round past the first to the last again.
    EXPECT_EQ(backward,
              (std::vector<std::string>{"imgMinimise", "lblKvURL", "imgExit", "imgJump9",
                                        "imgJump8", "imgJump7", "imgJump6", "imgJump5", "imgJump4",
                                        "imgJump3", "imgJump2", "imgJump1", "imgClose"}));
    // The title takes no focus: Tab from it goes to the first, Shift+Tab to the last.
    EXPECT_EQ(NameAt(MenuTabNeighbour(MenuPlace("lblTitle"), true)), "imgJump1");
    EXPECT_EQ(NameAt(MenuTabNeighbour(MenuPlace("lblTitle"), false)), "imgClose");
    // A place equal to the table's size names no control at all, and Tab from there also goes to
    // the first one.
    EXPECT_EQ(NameAt(MenuTabNeighbour(kMenuControls.size(), true)), "imgJump1");
}

// The pictures form their own ring: down from 9 gives 1 and up from 1 gives 9. From any control
// outside the ring that the rows try, the arrows lead nowhere, shown as "none".
TEST(MenuKeyboard, ArrowsMoveAmongTheDemoPicturesOnly) {
    struct Case {
        const char* name;
        std::int16_t index;
        bool down;
        const char* expected;
    };
    const Case cases[] = {
        {"imgJump", 1, true, "imgJump2"},  {"imgJump", 4, true, "imgJump5"},
        {"imgJump", 8, true, "imgJump9"},  {"imgJump", 9, true, "imgJump1"},
        {"imgJump", 1, false, "imgJump9"}, {"imgJump", 6, false, "imgJump5"},
        {"imgJump", 2, false, "imgJump1"}, {"imgExit", 0, true, "none"},
        {"imgExit", 0, false, "none"},     {"lblKvURL", 0, true, "none"},
        {"imgClose", 0, false, "none"},    {"lblTitle", 0, true, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameAt(MenuArrowNeighbour(MenuPlace(c.name, c.index), c.down)), c.expected)
            << c.name << c.index << (c.down ? " down" : " up");
}

// The description is built for the demo pictures alone and names the same file the click launches;
// index 9 must give zylmatch1.dm2, not a ninth zyldm name. The other controls return an empty
// description and are told apart by their roles.
TEST(MenuAccessibility, DemoPicturesSayWhatTheyPlay) {
    EXPECT_EQ(MenuDescription(kMenuControls[MenuPlace("imgJump", 1)]), "Plays the demo zyldm1.dm2");
    EXPECT_EQ(MenuDescription(kMenuControls[MenuPlace("imgJump", 3)]), "Plays the demo zyldm3.dm2");
    EXPECT_EQ(MenuDescription(kMenuControls[MenuPlace("imgJump", 9)]),
              "Plays the demo zylmatch1.dm2");
    for (const char* name : {"imgClose", "imgMinimise", "imgExit", "lblKvURL", "lblTitle"})
        EXPECT_EQ(MenuDescription(kMenuControls[MenuPlace(name)]), "") << name;
    EXPECT_EQ(kMenuControls[MenuPlace("lblKvURL")].role, MenuRole::Link);
    EXPECT_EQ(kMenuControls[MenuPlace("lblTitle")].role, MenuRole::Text);
    EXPECT_EQ(kMenuControls[MenuPlace("imgExit")].role, MenuRole::Button);
}

// ---------------------------------------------------------------------------------------------
// The locate-game dialog

namespace {

struct Dialog {
    FakePlatform platform;
    Launcher launcher;
    FakeWindow window;
    Calls order; // the dialog's calls and the menu's opening, as they happened
    // The callback stands in for opening the menu. It copies the window's calls up to that moment
    // and adds its own mark, so order shows what came before the opening and stays empty if the
    // menu is never opened. It captures this, so a Dialog must stay where it was built.
    FindExeHandlers handlers{launcher, platform, window, [this] {
                                 order = window.calls;
                                 order.emplace_back("OpenMenu");
                             }};

    explicit Dialog(const PathConventions& paths) : launcher(platform, paths) {
        platform.caseInsensitiveNames = &paths == &kWindowsPaths;
        // Set before any handler runs, because centring works from this outer size and not from
        // the inner one.
        window.width = 5640, window.height = 1845; // a tool window's frame around 5550 x 1380
        // Start-up gets a recorder of its own that lives only in this constructor, so what it does
        // with the windows does not appear in the dialog's window.calls.
        fake::RecordingWindows windows;
        launcher.StartUp(windows);
        // Drops what start-up asked of the platform, so later checks for WriteUserSetting count
        // only what the dialog's handlers do.
        platform.calls.clear();
    }
};

} // namespace

TEST(FindExeLoad, CentresTheOuterSize) {
    Dialog d(kWindowsPaths);
    // With the outer size, top is (11520 - 1845) / 2 = 4837.5 and left is (15360 - 5640) / 2 =
    // 4860. The inner 5550 x 1380 would give 5070 and 4905 instead, so a mix-up would show.
    d.platform.screen = {15360, 11520};
    d.handlers.Show();
    // The second Show must not centre again: it adds one more "Show" and no further reads or
    // setters.
    d.handlers.Show();
    EXPECT_THAT(d.window.calls,
                ElementsAre("height", "SetTop 4837.5", "width", "SetLeft 4860", "Show", "Show"));
}

TEST(FindExeOk, AFoundEntryIsStoredThenTheDialogHidesAndTheMenuOpens) {
    struct Case {
        const PathConventions* paths;
        const char* entry;
        const char* file;
    };
    // The entry may be a folder without a closing separator, the program file itself, or a folder
    // with one. In the second row the stored path keeps the capitals as typed.
    const Case cases[] = {
        {&kWindowsPaths, "c:\\games\\quake2", "c:\\games\\quake2\\quake2.exe"},
        {&kWindowsPaths, "C:\\QUAKE2\\QUAKE2.EXE", "C:\\QUAKE2\\QUAKE2.EXE"},
        {&kPosixPaths, "/opt/quake2/", "/opt/quake2/quake2"},
    };
    for (const Case& c : cases) {
        Dialog d(*c.paths);
        // Only the expected file exists, so the entry can succeed in no other way than by being
        // resolved to exactly this path.
        d.platform.files = {c.file};
        d.handlers.OkClick(c.entry);
        EXPECT_EQ(d.launcher.GamePath(), c.file);
        // The key joins application, section and setting name with bars. The stored value must
        // equal the launcher's GamePath, so the next start finds what this session uses.
        EXPECT_EQ(d.platform.settings["Vornak Menu|Settings|Game Path"], c.file);
        // The dialog must already be hidden when the menu opens; the reverse order would leave
        // "Hide" out of the copied list.
        EXPECT_THAT(d.order, ElementsAre("Hide", "OpenMenu")) << c.entry;
        EXPECT_EQ(d.platform.endProgramCalls, 0);
    }
}

TEST(FindExeOk, AnEntryNotFoundIsReportedAndTheDialogStays) {
    Dialog d(kWindowsPaths);
    d.platform.files = {"c:\\games\\quake2\\quake2.exe"};
    d.handlers.OkClick("c:\\games\\quak2");
    // The message repeats the entry as it was typed, not the path with the program name added. The
    // dialog is neither hidden nor replaced and no setting is written, so the user can try again.
    EXPECT_THAT(d.platform.messages, ElementsAre("Cannot find the file : c:\\games\\quak2"));
    EXPECT_THAT(d.window.calls, IsEmpty());
    EXPECT_THAT(d.order, IsEmpty());
    EXPECT_THAT(d.platform.CallsOf("WriteUserSetting"), IsEmpty());
    // A corrected entry then goes through.
    d.handlers.OkClick("c:\\games\\quake2\\");
    EXPECT_THAT(d.order, ElementsAre("Hide", "OpenMenu"));
}

TEST(FindExeCancel, EndsTheProgramAndStoresNothing) {
    Dialog d(kPosixPaths);
    // A failed OK comes first, so the test also shows that a rejected entry leaves nothing behind
    // that Cancel might then store.
    d.handlers.OkClick("/nowhere");
    d.handlers.CancelClick();
    EXPECT_EQ(d.platform.endProgramCalls, 1);
    EXPECT_THAT(d.platform.CallsOf("WriteUserSetting"), IsEmpty());
    EXPECT_TRUE(d.platform.settings.empty());
    EXPECT_THAT(d.order, IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Dragging

namespace {

enum Kind { Down, MoveTo, Up };
// For a press or release, button names one button: 1 left, 2 right, 4 middle. For a move it is the
// sum of those held, so 3 is left with right and 5 is left with middle; only a move with exactly 1
// drags.
struct Step {
    Kind kind;
    std::int16_t button;
    float x, y;
};

// A move adds the pointer's offset from the anchor to the window's position. Since x and y are
// relative to the window, offsets add up over several moves: in "left drag", 1500 becomes 1800 at
// x 400 with anchor 100, stays at x 100, and ends at 1830 at x 130.
struct DragCase {
    const char* name;
    std::vector<Step> steps;
    double left, top;
    // A left press sets 5 and a left release sets 0. Presses and releases of the other buttons set
    // nothing, so -1 stays, or the arrow does if a left drag is under way.
    int pointer; // last pointer code set, -1 when never set
    // The anchor is the press position rounded to whole numbers. A release leaves it alone, so it
    // can still be checked after the drag has ended.
    std::int32_t anchorX, anchorY;
};

} // namespace

TEST(WindowDrag, Sequences) {
    // The window starts at 1500, 3000 twips.
    const DragCase cases[] = {
        {"left drag",
         {{Down, 1, 100, 200}, {MoveTo, 1, 400, 260}, {MoveTo, 1, 100, 200}, {MoveTo, 1, 130, 215}},
         1830,
         3075,
         5,
         100,
         200},
        {"release restores the pointer",
         {{Down, 1, 100, 200}, {MoveTo, 1, 160, 200}, {Up, 1, 160, 200}},
         1560,
         3000,
         0,
         100,
         200},
        {"right press moves the anchor only", {{Down, 2, 45, 60}}, 1500, 3000, -1, 45, 60},
        {"middle press moves the anchor only",
         {{Down, 4, 45, 60}, {Up, 4, 45, 60}},
         1500,
         3000,
         -1,
         45,
         60},
        {"right-button move", {{Down, 2, 0, 0}, {MoveTo, 2, 300, 300}}, 1500, 3000, -1, 0, 0},
        {"two-button move",
         {{Down, 1, 0, 0}, {MoveTo, 3, 300, 300}, {MoveTo, 5, 300, 300}},
         1500,
         3000,
         5,
         0,
         0},
        {"right release during a left drag keeps the arrow",
         {{Down, 1, 10, 10}, {Down, 2, 10, 10}, {Up, 2, 10, 10}},
         1500,
         3000,
         5,
         10,
         10},
        {"then the left release restores it",
         {{Down, 1, 10, 10}, {Down, 2, 10, 10}, {Up, 2, 10, 10}, {Up, 1, 10, 10}},
         1500,
         3000,
         0,
         10,
         10},
        // Before any press the anchor is 0, 0: the element's corner comes under the pointer.
        {"move before any press", {{MoveTo, 1, 30, 45}}, 1530, 3045, -1, 0, 0},
        {"off the screen stands",
         {{Down, 1, 3000, 3000}, {MoveTo, 1, -40000, -60000}},
         -41500,
         -60000,
         5,
         3000,
         3000},
        {"halves round to even", {{Down, 1, 2.5f, 3.5f}}, 1500, 3000, 5, 2, 4},
        {"negative halves round to even", {{Down, 2, -2.5f, -0.5f}}, 1500, 3000, -1, -2, 0},
        {"near halves round to nearest", {{Down, 2, 2.4999f, 7.5001f}}, 1500, 3000, -1, 2, 8},
        // The move uses the unrounded X and Y against the rounded anchor.
        {"fractional move",
         {{Down, 1, 10.5f, 0}, {MoveTo, 1, 20.25f, 0.5f}},
         1510.25,
         3000.5,
         5,
         10,
         0},
    };
    for (const DragCase& c : cases) {
        FakePlatform platform;
        FakeWindow window;
        // The size differs from the fake's starting 3600 x 7305, so a drag that passed a fixed
        // size to the window would be caught by the size checks below.
        window.left = 1500, window.top = 3000, window.width = 3585, window.height = 7275;
        WindowDrag drag(platform, window);
        int pointer = -1;
        for (const Step& step : c.steps) {
            // The fake's pointer field holds some value from the start, so the field alone cannot
            // show whether a step set it. A longer call list can, and only then is the value taken
            // over.
            const std::size_t before = platform.calls.size();
            if (step.kind == Down)
                drag.MouseDown(step.button, step.x, step.y);
            else if (step.kind == MoveTo)
                drag.MouseMove(step.button, step.x, step.y);
            else
                drag.MouseUp(step.button, step.x, step.y);
            if (platform.calls.size() > before)
                pointer = static_cast<int>(platform.pointer);
        }
        // The fractions used are quarters and halves, so exact comparison is possible: the
        // fractional case gives 1500 + 20.25 - 10 = 1510.25.
        EXPECT_EQ(window.left, c.left) << c.name;
        EXPECT_EQ(window.top, c.top) << c.name;
        EXPECT_EQ(window.width, 3585) << c.name << ": the size never changes";
        EXPECT_EQ(window.height, 7275) << c.name << ": the size never changes";
        EXPECT_EQ(pointer, c.pointer) << c.name;
        EXPECT_EQ(drag.DragStartX(), c.anchorX) << c.name;
        EXPECT_EQ(drag.DragStartY(), c.anchorY) << c.name;
    }
}

// The press touches the window not at all. The move reads all four values and then makes one
// combined call, so the window goes to its new place in a single step and not first sideways and
// then down, with its size passed back unchanged.
TEST(WindowDrag, AMoveReadsLeftTopWidthHeightThenMovesOnce) {
    FakePlatform platform;
    FakeWindow window;
    WindowDrag drag(platform, window);
    drag.MouseDown(1, 0, 0);
    drag.MouseMove(1, 15, 15);
    EXPECT_THAT(window.calls,
                ElementsAre("left", "top", "width", "height", "Move 15 15 3600 7305"));
}

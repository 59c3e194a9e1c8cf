// SPDX-License-Identifier: MIT
// The launcher's rules against the recording fake, with Windows texts exactly as a user there
// sees them, and the same rules with POSIX texts.

#include "FakePlatform.h"
#include "Launcher.h"
#include "RecordingWindows.h"
#include "SettledLauncher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace vornak {
namespace {

using fake::FakePlatform;
using fake::RecordingWindows;
using fake::StartedProcess;
using ::testing::ElementsAre;

// The key under which the fake keeps the setting: application, section and key joined by bars. The
// same text follows the call's name in the fake's log, as the check on the first call in StartUp
// shows.
constexpr const char* kSettingName = "Vornak Menu|Settings|Game Path";

// ---------------------------------------------------------------------------------------------
// Start-up

struct StartUpCase {
    // Names the case in the failure trace only; the launcher does not see it.
    const char* name;
    // The setting before the start; nullopt means that none is stored, which is how a first run
    // looks.
    std::optional<std::string> stored;
    std::string programFolder;
    // The files that exist for this case. A path that is not listed here is not found.
    std::set<std::string> files;
    std::string expectedGamePath;
    // "menu" when the game was found, "find" when the user has to be asked for it. The test also
    // derives the expected number of setting writes from this text.
    const char* expectedWindow;
    std::optional<std::string> expectedSetting; // after start-up; nullopt: none stored
};

// The cases fix the order of the search: quake2.exe beside the program comes first, then the
// stored path, and the default path only when nothing is stored. So with e:\gone\quake2.exe stored
// and only c:\quake2\quake2.exe present, the default is not taken: the stale path stays the game
// path and the find window opens. With nothing stored and nothing found, the game path is still
// the default, but no setting is written.
TEST(StartUp, SettlesGamePathAndOpensOneWindow) {
    const StartUpCase cases[] = {
        StartUpCase{"FirstRunBesideProgram",
                    std::nullopt,
                    "d:\\menu",
                    {"d:\\menu\\quake2.exe"},
                    "d:\\menu\\quake2.exe",
                    "menu",
                    "d:\\menu\\quake2.exe"},
        StartUpCase{"FirstRunDefaultPresent",
                    std::nullopt,
                    "d:\\menu",
                    {"c:\\quake2\\quake2.exe"},
                    "c:\\quake2\\quake2.exe",
                    "menu",
                    "c:\\quake2\\quake2.exe"},
        StartUpCase{"BesideProgramBeatsStoredPath",
                    "e:\\games\\q2\\quake2.exe",
                    "d:\\menu",
                    {"d:\\menu\\quake2.exe", "e:\\games\\q2\\quake2.exe"},
                    "d:\\menu\\quake2.exe",
                    "menu",
                    "d:\\menu\\quake2.exe"},
        StartUpCase{"StoredPathKeptAndWrittenAgain",
                    "e:\\games\\q2\\quake2.exe",
                    "d:\\menu",
                    {"e:\\games\\q2\\quake2.exe"},
                    "e:\\games\\q2\\quake2.exe",
                    "menu",
                    "e:\\games\\q2\\quake2.exe"},
        StartUpCase{"StaleStoredPathHidesTheDefault",
                    "e:\\gone\\quake2.exe",
                    "d:\\menu",
                    {"c:\\quake2\\quake2.exe"},
                    "e:\\gone\\quake2.exe",
                    "find",
                    "e:\\gone\\quake2.exe"},
        StartUpCase{"NothingFoundOnFirstRun",
                    std::nullopt,
                    "d:\\menu",
                    {},
                    "c:\\quake2\\quake2.exe",
                    "find",
                    std::nullopt},
        // A stored value is taken as it is once it is found, whatever its name.
        StartUpCase{"StoredValueNotCheckedForItsName",
                    "e:\\q2\\glquake.exe",
                    "d:\\menu",
                    {"e:\\q2\\glquake.exe"},
                    "e:\\q2\\glquake.exe",
                    "menu",
                    "e:\\q2\\glquake.exe"}};
    for (const StartUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case, so that settings, files and logged calls do not carry over
        // into the next one.
        FakePlatform platform;
        platform.programFolder = c.programFolder;
        platform.files = c.files;
        // The entry is made only when the case has a value, because a missing setting and an empty
        // one are different states.
        if (c.stored)
            platform.settings[kSettingName] = *c.stored;
        RecordingWindows windows;
        Launcher launcher(platform, kWindowsPaths);

        launcher.StartUp(windows);

        EXPECT_EQ(launcher.GamePath(), c.expectedGamePath);
        // ElementsAre matches the whole list, so a second window, or none, fails as well as a
        // wrong one.
        EXPECT_THAT(windows.opened, ElementsAre(c.expectedWindow));
        // Looked up with find, since operator[] would create an empty entry and the case that
        // expects no setting could not be told from one that stored an empty text.
        const auto setting = platform.settings.find(kSettingName);
        EXPECT_EQ(setting == platform.settings.end() ? std::nullopt
                                                     : std::optional(setting->second),
                  c.expectedSetting);
        // The setting is read before anything else, and written once when the game is found.
        ASSERT_FALSE(platform.calls.empty());
        EXPECT_EQ(platform.calls.front(), "ReadUserSetting Vornak Menu|Settings|Game Path");
        // The comparison gives a bool, which counts as 1 or 0: one write when the menu opens, none
        // when the find window does. The stored path that is found again is therefore written once
        // too.
        EXPECT_EQ(platform.CallsOf("WriteUserSetting").size(),
                  c.expectedWindow == std::string("menu"));
    }
}

TEST(StartUp, ProgramFolderIsJoinedWithoutLookingAtItsEnd) {
    FakePlatform platform;
    platform.programFolder = "c:\\";
    platform.files = {"c:\\\\quake2.exe"};
    RecordingWindows windows;
    Launcher launcher(platform, kWindowsPaths);
    launcher.StartUp(windows);
    // The first probe is the one beside the program, before any stored or default path is tried.
    EXPECT_EQ(platform.CallsOf("FirstMatch").front(), "FirstMatch c:\\\\quake2.exe");
    EXPECT_EQ(launcher.GamePath(), "c:\\\\quake2.exe");
}

// The launcher changes the current folder for every game it starts, so a relative stored path is
// taken from the folder the program was started in, and stored whole.
TEST(StartUp, RelativeStoredPathIsTakenFromTheStartFolder) {
    // A plain relative path is joined to the start folder. One that begins with a backslash has a
    // root but no drive, so it takes only the drive: \q2\quake2.exe from d:\start becomes
    // d:\q2\quake2.exe. The POSIX path begins with a dash as typed, and no longer does once it is
    // absolute.
    const struct {
        const PathConventions& paths;
        const char* startFolder;
        const char* stored;
        const char* expected;
    } cases[] = {
        {kWindowsPaths, "d:\\start", "q2\\quake2.exe", "d:\\start\\q2\\quake2.exe"},
        {kWindowsPaths, "d:\\start", "\\q2\\quake2.exe", "d:\\q2\\quake2.exe"},
        {kPosixPaths, "/home/u/start", "-rf/quake2", "/home/u/start/-rf/quake2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FakePlatform platform;
        // The folder holds no game, so the probe beside the program fails and the stored path gets
        // its turn.
        platform.programFolder = c.paths.hasDrives ? "d:\\menu" : "/menu";
        platform.currentFolder = c.startFolder;
        platform.settings[kSettingName] = c.stored;
        // Only the absolute form exists, so a probe of the path as stored would miss and open the
        // find window.
        platform.files = {c.expected};
        RecordingWindows windows;
        Launcher launcher(platform, c.paths);

        launcher.StartUp(windows);

        EXPECT_THAT(windows.opened, ElementsAre("menu"));
        EXPECT_EQ(launcher.GamePath(), c.expected);
        // The relative text has been replaced by the absolute path, so a later run from another
        // folder finds the same game.
        EXPECT_EQ(platform.settings[kSettingName], c.expected);
        // The last probe has to be the absolute path: the path is completed before it is tested,
        // not only before it is stored.
        EXPECT_EQ(platform.CallsOf("FirstMatch").back(), std::string("FirstMatch ") + c.expected);
    }
}

// A failed write does not undo a found game: the menu opens, the game path is set and
// AcceptGameLocation still returns true. Start-up and the accepted entry arrive at the same path
// while writes fail, yet one message in all is expected.
TEST(StartUp, UnsavableSettingIsReportedOnceAndTheRunGoesOn) {
    FakePlatform platform;
    platform.files = {"c:\\quake2\\quake2.exe"};
    platform.settingWritesFail = true;
    RecordingWindows windows;
    Launcher launcher(platform, kWindowsPaths);

    launcher.StartUp(windows);
    // The entry is a folder, completed to c:\quake2\quake2.exe, which is the path that start-up
    // has already settled on.
    ASSERT_TRUE(launcher.AcceptGameLocation("c:\\quake2"));

    EXPECT_THAT(platform.messages, ElementsAre("Cannot save the setting : c:\\quake2\\quake2.exe"));
    EXPECT_THAT(windows.opened, ElementsAre("menu"));
    EXPECT_EQ(launcher.GamePath(), "c:\\quake2\\quake2.exe");
    // Confirms that the fake really refused the writes; otherwise the single message would prove
    // little.
    EXPECT_TRUE(platform.settings.empty());
}

// ---------------------------------------------------------------------------------------------
// The demo launcher

TEST(LaunchDemo, EachPictureTestsAndStartsItsOwnDemo) {
    // Indexes 1 to 8 map to zyldm1.dm2 to zyldm8.dm2, and 9 breaks the pattern with zylmatch1.dm2.
    for (std::int16_t index = 1; index <= 9; ++index) {
        SCOPED_TRACE(index);
        const std::string demo =
            index == 9 ? "zylmatch1.dm2" : "zyldm" + std::to_string(index) + ".dm2";
        FakePlatform platform;
        // Only this picture's demo exists, so a launcher that tested another index's file would
        // end in a message instead of a start.
        platform.files = {"c:\\quake2\\zyl\\demos\\" + demo};
        Launcher launcher(platform, kWindowsPaths);
        fake::SettleGamePath(platform, launcher, "c:\\quake2\\quake2.exe");

        launcher.LaunchDemo(index);

        EXPECT_EQ(launcher.DemoFolder(), "c:\\quake2\\zyl\\demos\\");
        // The order matters as well as the content: the drive and folder are changed before the
        // demo is tested and the game started. The log must hold these four calls and no others,
        // so the settling above may leave nothing in it. The demo is tested by its full path but
        // handed to the game by its bare name.
        EXPECT_THAT(platform.calls,
                    ElementsAre("ChangeDrive c", "ChangeFolder c:\\quake2\\",
                                "FirstMatch c:\\quake2\\zyl\\demos\\" + demo,
                                "StartProcess c:\\quake2\\quake2.exe | +game | zyl | +demomap | " +
                                    demo + " @1"));
        EXPECT_TRUE(platform.messages.empty());
    }
}

// A launcher whose GamePath was settled from the stored setting.
Launcher LauncherAt(FakePlatform& platform, const std::string& gamePath,
                    const PathConventions& paths = kWindowsPaths) {
    // The launcher goes on using the fake after this returns, so the caller's platform has to
    // outlive the launcher. Tests that compare the whole call log rely on it holding only what
    // they do after this point.
    Launcher launcher(platform, paths);
    fake::SettleGamePath(platform, launcher, gamePath);
    return launcher;
}

// The path in the message is the game path without the executable's name, then zyl\demos\, then
// the demo's name. For c:\quake2\quake2.exe and index 9 that is c:\quake2\zyl\demos\zylmatch1.dm2.
TEST(LaunchDemo, MissingDemoNamesTheFullPathTestedAndStartsNothing) {
    const std::pair<std::int16_t, const char*> cases[] = {
        {1, "File not found : c:\\quake2\\zyl\\demos\\zyldm1.dm2"},
        {3, "File not found : c:\\quake2\\zyl\\demos\\zyldm3.dm2"},
        {9, "File not found : c:\\quake2\\zyl\\demos\\zylmatch1.dm2"},
    };
    for (const auto& [index, message] : cases) {
        FakePlatform platform;
        Launcher launcher = LauncherAt(platform, "c:\\quake2\\quake2.exe");
        launcher.LaunchDemo(index);
        // No start may be tried once the demo is missing; the message is the only outcome the user
        // gets.
        EXPECT_TRUE(platform.started.empty());
        EXPECT_THAT(platform.messages, ElementsAre(message));
    }
}

// The values are those next to the valid range 1 to 9 and the ends of the 16-bit type. The drive
// and folder change before the index is looked at, so those two calls remain, with no probe, start
// or message after them.
TEST(LaunchDemo, IndexOutsideTheTableOnlyChangesFolderAndDrive) {
    for (std::int16_t index : {0, 10, -1, INT16_MIN, INT16_MAX}) {
        SCOPED_TRACE(index);
        FakePlatform platform;
        // The first demo is present, so an index that was clamped or wrapped to 1 would start a
        // game and show up in the log.
        platform.files = {"c:\\quake2\\zyl\\demos\\zyldm1.dm2"};
        Launcher launcher = LauncherAt(platform, "c:\\quake2\\quake2.exe");
        launcher.LaunchDemo(index);
        // The demo folder depends on the game path alone and is worked out even when the index
        // names no demo.
        EXPECT_EQ(launcher.DemoFolder(), "c:\\quake2\\zyl\\demos\\");
        EXPECT_THAT(platform.calls, ElementsAre("ChangeDrive c", "ChangeFolder c:\\quake2\\"));
    }
}

// The program and its arguments travel as separate strings, so the blank in "program files" needs
// no quotes and cannot split the path.
TEST(LaunchDemo, GameFolderWithBlanksStaysOneProgramApartFromItsOptions) {
    FakePlatform platform;
    platform.files = {"c:\\program files\\quake2\\zyl\\demos\\zyldm1.dm2"};
    Launcher launcher = LauncherAt(platform, "c:\\program files\\quake2\\quake2.exe");
    launcher.LaunchDemo(1);
    // An assertion that ends the test, since the lines below index the first element.
    ASSERT_EQ(platform.started.size(), 1u);
    EXPECT_EQ(platform.started[0].program, "c:\\program files\\quake2\\quake2.exe");
    EXPECT_THAT(platform.started[0].arguments,
                ElementsAre("+game", "zyl", "+demomap", "zyldm1.dm2"));
    EXPECT_EQ(platform.started[0].style, WindowStyle::NormalFocus);
}

// A bare name could be searched for in the system's path, so it is tied to the current folder:
// quake2.exe becomes .\quake2.exe and quake2 becomes ./quake2. On POSIX a slash anywhere already
// prevents the search, so q2/quake2 stays as it is, while on Windows q2/quake2.exe still gets the
// prefix. A path with a drive, c:quake2.exe included, is left alone.
TEST(LaunchDemo, GameIsStartedFromItsPathNeverLookedUp) {
    const struct {
        const PathConventions* paths;
        std::string gamePath;
        std::string program;
    } cases[] = {
        {&kWindowsPaths, "c:\\quake2\\quake2.exe", "c:\\quake2\\quake2.exe"},
        {&kWindowsPaths, "quake2.exe", ".\\quake2.exe"},
        {&kWindowsPaths, "c:quake2.exe", "c:quake2.exe"},
        {&kWindowsPaths, "q2/quake2.exe", ".\\q2/quake2.exe"},
        {&kPosixPaths, "/opt/quake2/quake2", "/opt/quake2/quake2"},
        {&kPosixPaths, "quake2", "./quake2"},
        {&kPosixPaths, "q2/quake2", "q2/quake2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gamePath);
        FakePlatform platform;
        platform.caseInsensitiveNames = c.paths == &kWindowsPaths;
        Launcher launcher = LauncherAt(platform, c.gamePath, *c.paths);
        // Assigned after the settling and built from the same path, so the demo is found whatever
        // form the path has. The list now holds the demo alone, which is enough because launching
        // tests the demo and not the executable.
        platform.files = {GameFolder(c.gamePath, *c.paths) + std::string(c.paths->demoSubFolder) +
                          "zyldm1.dm2"};
        launcher.LaunchDemo(1);
        ASSERT_EQ(platform.started.size(), 1u);
        EXPECT_EQ(platform.started[0].program, c.program);
        // The prefix is put on for the start only; the game path itself must not change.
        EXPECT_EQ(launcher.GamePath(), c.gamePath);
    }
}

// The launcher neither remembers nor waits for a running game, so two clicks on one picture give
// two equal starts.
TEST(LaunchDemo, EveryClickStartsAnotherGame) {
    FakePlatform platform;
    platform.files = {"c:\\quake2\\zyl\\demos\\zyldm2.dm2"};
    Launcher launcher = LauncherAt(platform, "c:\\quake2\\quake2.exe");
    launcher.LaunchDemo(2);
    launcher.LaunchDemo(2);
    EXPECT_EQ(platform.started.size(), 2u);
    EXPECT_EQ(platform.started[0], platform.started[1]);
}

// No game path is rejected up front: the usual steps run and the failed demo test ends them. The
// first character is taken for the drive when it is a letter, even without a colon, so q2.exe asks
// for drive q. An empty path and a network path skip the drive change but still ask for the
// folder.
TEST(LaunchDemo, UnusableGamePathsEndInTheMissingDemoMessage) {
    struct Case {
        std::string gamePath;
        std::vector<std::string> expectedCalls;
        std::string expectedFolder;
    };
    const Case cases[] = {
        // Shorter than the executable's name: no folder at all is left.
        {"q2.exe",
         {"ChangeDrive q", "ChangeFolder ", "FirstMatch zyl\\demos\\zyldm4.dm2"},
         "zyl\\demos\\"},
        {"", {"ChangeFolder ", "FirstMatch zyl\\demos\\zyldm4.dm2"}, "zyl\\demos\\"},
        // A network path has no drive letter to change to.
        {"\\\\server\\games\\quake2.exe",
         {"ChangeFolder \\\\server\\games\\",
          "FirstMatch \\\\server\\games\\zyl\\demos\\zyldm4.dm2"},
         "\\\\server\\games\\zyl\\demos\\"},
        // The folder has gone: the refused change is passed over.
        {"x:\\gone\\quake2.exe",
         {"ChangeDrive x", "ChangeFolder x:\\gone\\",
          "FirstMatch x:\\gone\\zyl\\demos\\zyldm4.dm2"},
         "x:\\gone\\zyl\\demos\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gamePath);
        FakePlatform platform;
        // Only this folder and drive c exist in the fake, so the changes asked for in the table
        // have nowhere to go and the launcher has to carry on regardless.
        platform.folders = {"c:\\quake2\\"};
        platform.drives = {'c'};
        Launcher launcher = LauncherAt(platform, c.gamePath);
        launcher.LaunchDemo(4);
        EXPECT_EQ(launcher.DemoFolder(), c.expectedFolder);
        auto expected = c.expectedCalls;
        // Messages share the log with the other calls, so this also fixes their place: the message
        // comes last, after the probe.
        expected.push_back("ShowMessage File not found : " + c.expectedFolder + "zyldm4.dm2");
        EXPECT_EQ(platform.calls, expected);
    }
}

// Here the message names the game and not the demo, although NotFound uses the same words as a
// missing demo does.
TEST(LaunchDemo, RefusedStartIsReportedWithTheGamePath) {
    const std::pair<StartResult, std::string> cases[] = {
        {StartResult::NotFound, "File not found : c:\\quake2\\quake2.exe"},
        {StartResult::Refused, "Cannot start the game : c:\\quake2\\quake2.exe"},
    };
    for (const auto& [result, message] : cases) {
        FakePlatform platform;
        // The demo has to exist, or the launcher would stop at its own test and never reach the
        // refused start.
        platform.files = {"c:\\quake2\\zyl\\demos\\zyldm5.dm2"};
        platform.startResult = result;
        Launcher launcher = LauncherAt(platform, "c:\\quake2\\quake2.exe");
        launcher.LaunchDemo(5);
        EXPECT_THAT(platform.messages, ElementsAre(message));
    }
}

TEST(WebPage, OpensTheAddressWithItsFinalSlashWithoutTakingTheFocus) {
    // The address is a build setting; the opener is the system's own.
    const std::pair<const PathConventions*, const char*> openers[] = {
        {&kWindowsPaths, "explorer"},
        {&kPosixPaths, "xdg-open"},
    };
    for (const auto& [paths, opener] : openers) {
        FakePlatform platform;
        // No game path is settled first: opening the page does not depend on one.
        Launcher launcher(platform, *paths);
        launcher.OpenWebPage();
        launcher.OpenWebPage();
        // The slash is added by the launcher to the address from the build, so the build setting
        // is given without one.
        const StartedProcess expected{
            opener, {std::string(VORNAK_WEB_PAGE) + "/"}, WindowStyle::NormalNoFocus};
        // Two calls, two starts: opening the page again is not suppressed.
        EXPECT_THAT(platform.started, ElementsAre(expected, expected));
    }
}

// ---------------------------------------------------------------------------------------------
// The locate-game dialog's rule

struct EntryCase {
    // What the user typed, passed on untouched, blanks and wrong separators included.
    const char* entry;
    std::set<std::string> files;
    std::vector<std::string> expectedProbes; // every FirstMatch, in order
    // The path that must be accepted and stored; nullopt means the entry is refused.
    std::optional<std::string> expectedGamePath;
};

// Runs one entry against a launcher settled on the default path, then checks the probes in order
// and either all effects of acceptance or all those of refusal. The start folder is not set here,
// so relative entries are expected back unchanged.
void CheckEntry(const EntryCase& c, const PathConventions& paths, bool caseInsensitive) {
    SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
    FakePlatform platform;
    platform.caseInsensitiveNames = caseInsensitive;
    platform.files = c.files;
    Launcher launcher = LauncherAt(platform, std::string(paths.defaultGamePath), paths);
    // Set again after the settling, so that the entry is tested against exactly the case's files.
    platform.files = c.files;

    const bool accepted = launcher.AcceptGameLocation(c.entry);

    std::vector<std::string> probes;
    // The log has one text per call; cutting the 11 characters of "FirstMatch " leaves the path.
    // An empty path leaves an empty string, which the cases with an empty entry expect as their
    // first probe.
    for (const std::string& call : platform.CallsOf("FirstMatch "))
        probes.push_back(call.substr(11));
    EXPECT_EQ(probes, c.expectedProbes);
    EXPECT_EQ(accepted, c.expectedGamePath.has_value());
    if (c.expectedGamePath) {
        EXPECT_EQ(launcher.GamePath(), *c.expectedGamePath);
        EXPECT_EQ(platform.settings[kSettingName], *c.expectedGamePath);
        EXPECT_TRUE(platform.messages.empty());
    } else {
        // A refused entry must leave the earlier game path in force.
        EXPECT_EQ(launcher.GamePath(), paths.defaultGamePath);
        EXPECT_THAT(platform.messages,
                    ElementsAre(std::string("Cannot find the file : ") + c.entry));
        // Refusal must not touch the stored setting either, so not even the old path is written
        // again.
        EXPECT_TRUE(platform.CallsOf("WriteUserSetting").empty());
    }
}

// The entry is tested as typed and accepted if it exists and ends in the executable's name,
// glquake2.exe included. Otherwise it counts as a folder: a backslash is added unless it ends in
// one, then quake2.exe, and that is tested. Nothing is tidied: a trailing blank stays part of the
// folder's name, and a trailing slash still gets a backslash, giving quake2/\quake2.exe.
TEST(AcceptGameLocation, WindowsEntries) {
    const EntryCase cases[] = {
        {"C:\\QUAKE2\\QUAKE2.EXE",
         {"c:\\quake2\\quake2.exe"},
         {"C:\\QUAKE2\\QUAKE2.EXE"},
         "C:\\QUAKE2\\QUAKE2.EXE"},
        {"c:\\games\\quake2",
         {"c:\\games\\quake2\\quake2.exe"},
         {"c:\\games\\quake2", "c:\\games\\quake2\\quake2.exe"},
         "c:\\games\\quake2\\quake2.exe"},
        {"c:\\games\\quake2\\",
         {"c:\\games\\quake2\\quake2.exe"},
         {"c:\\games\\quake2\\", "c:\\games\\quake2\\quake2.exe"},
         "c:\\games\\quake2\\quake2.exe"},
        {"c:\\games\\quake2\\quake2.exe",
         {},
         {"c:\\games\\quake2\\quake2.exe", "c:\\games\\quake2\\quake2.exe\\quake2.exe"},
         std::nullopt},
        {"c:\\games\\quake2\\glquake2.exe",
         {"c:\\games\\quake2\\glquake2.exe"},
         {"c:\\games\\quake2\\glquake2.exe"},
         "c:\\games\\quake2\\glquake2.exe"},
        // Where the start folder cannot be read, a relative entry stays as it was typed.
        {"q2", {"q2\\quake2.exe"}, {"q2", "q2\\quake2.exe"}, "q2\\quake2.exe"},
        {"c:\\games\\quake2 ",
         {"c:\\games\\quake2\\quake2.exe"},
         {"c:\\games\\quake2 ", "c:\\games\\quake2 \\quake2.exe"},
         std::nullopt},
        {"c:\\games\\quake2/",
         {"c:\\games\\quake2/\\quake2.exe"},
         {"c:\\games\\quake2/", "c:\\games\\quake2/\\quake2.exe"},
         "c:\\games\\quake2/\\quake2.exe"},
        {"", {}, {"", "\\quake2.exe"}, std::nullopt},
        {"", {"\\quake2.exe"}, {"", "\\quake2.exe"}, "\\quake2.exe"},
    };
    // Names match without regard to case here, which the upper-case entry needs, since its file is
    // listed in lower case. The path is stored as typed.
    for (const EntryCase& c : cases)
        CheckEntry(c, kWindowsPaths, true);
}

// The executable has no extension here, so the folder /opt/quake2 passes the name test as well.
// What sends it on to the second probe is that the first finds no such file.
TEST(AcceptGameLocation, PosixEntries) {
    const EntryCase cases[] = {
        {"/opt/quake2/quake2",
         {"/opt/quake2/quake2"},
         {"/opt/quake2/quake2"},
         "/opt/quake2/quake2"},
        {"/opt/quake2",
         {"/opt/quake2/quake2"},
         {"/opt/quake2", "/opt/quake2/quake2"},
         "/opt/quake2/quake2"},
        {"/opt/quake2/",
         {"/opt/quake2/quake2"},
         {"/opt/quake2/", "/opt/quake2/quake2"},
         "/opt/quake2/quake2"},
        {"/opt/quake2/quake2",
         {},
         {"/opt/quake2/quake2", "/opt/quake2/quake2/quake2"},
         std::nullopt},
        // The name test ignores case; the file system then decides.
        {"/opt/Q2/QUAKE2", {"/opt/Q2/QUAKE2"}, {"/opt/Q2/QUAKE2"}, "/opt/Q2/QUAKE2"},
        // A backslash is an ordinary character here, not a separator.
        {"/opt/q2\\", {"/opt/q2\\/quake2"}, {"/opt/q2\\", "/opt/q2\\/quake2"}, "/opt/q2\\/quake2"},
        {"", {}, {"", "/quake2"}, std::nullopt},
    };
    // Names are compared with case, as the table's upper-case file and entry assume.
    for (const EntryCase& c : cases)
        CheckEntry(c, kPosixPaths, false);
}

// What the user types is taken from the folder the program was started in, before it is tested
// and stored; the message still names the entry as typed.
TEST(AcceptGameLocation, RelativeEntriesAreTakenFromTheStartFolder) {
    // The folder rule comes first and the start folder is applied to its result. The empty Windows
    // entry shows it: the first probe stays empty, then \quake2.exe is formed, and its missing
    // drive is filled in to give d:\quake2.exe.
    const struct {
        const PathConventions& paths;
        const char* entry;
        std::set<std::string> files;
        // All probes in order, already absolute, except for the empty entry, which is not joined
        // to anything.
        std::vector<std::string> expectedProbes;
        std::optional<std::string> expectedGamePath;
    } cases[] = {
        {kPosixPaths,
         "-rf",
         {"/home/u/start/-rf/quake2"},
         {"/home/u/start/-rf", "/home/u/start/-rf/quake2"},
         "/home/u/start/-rf/quake2"},
        {kPosixPaths,
         "q2/quake2",
         {"/home/u/start/q2/quake2"},
         {"/home/u/start/q2/quake2"},
         "/home/u/start/q2/quake2"},
        {kPosixPaths,
         "gone",
         {},
         {"/home/u/start/gone", "/home/u/start/gone/quake2"},
         std::nullopt},
        {kWindowsPaths,
         "q2",
         {"d:\\start\\q2\\quake2.exe"},
         {"d:\\start\\q2", "d:\\start\\q2\\quake2.exe"},
         "d:\\start\\q2\\quake2.exe"},
        // From the root of the start folder's drive, also for the empty entry.
        {kWindowsPaths,
         "\\games\\q2",
         {"d:\\games\\q2\\quake2.exe"},
         {"d:\\games\\q2", "d:\\games\\q2\\quake2.exe"},
         "d:\\games\\q2\\quake2.exe"},
        {kWindowsPaths, "", {"d:\\quake2.exe"}, {"", "d:\\quake2.exe"}, "d:\\quake2.exe"},
        // Relative to the start folder's drive: its current folder is the start folder.
        {kWindowsPaths,
         "D:q2",
         {"d:\\start\\q2\\quake2.exe"},
         {"d:\\start\\q2", "d:\\start\\q2\\quake2.exe"},
         "d:\\start\\q2\\quake2.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
        FakePlatform platform;
        // Set before the launcher is built, so that it is the folder the program was started in.
        // Whether the conventions have drives tells the Windows cases from the POSIX ones.
        platform.currentFolder = c.paths.hasDrives ? "d:\\start" : "/home/u/start";
        Launcher launcher(platform, c.paths);
        fake::SettleGamePath(platform, launcher, std::string(c.paths.defaultGamePath));
        // Replaces the list after the settling, so the default game cannot satisfy a probe by
        // accident.
        platform.files = c.files;

        const bool accepted = launcher.AcceptGameLocation(c.entry);

        std::vector<std::string> probes;
        for (const std::string& call : platform.CallsOf("FirstMatch "))
            probes.push_back(call.substr(11));
        EXPECT_EQ(probes, c.expectedProbes);
        EXPECT_EQ(accepted, c.expectedGamePath.has_value());
        if (c.expectedGamePath) {
            // The setting and the game path must agree on the absolute form, not the text as
            // typed.
            EXPECT_EQ(platform.settings[kSettingName], *c.expectedGamePath);
            EXPECT_EQ(launcher.GamePath(), *c.expectedGamePath);
        } else {
            EXPECT_THAT(platform.messages,
                        ElementsAre(std::string("Cannot find the file : ") + c.entry));
        }
    }
}

// The join is purely textual: dots, a double dot and a trailing blank survive, and a folder that
// already ends in a separator gets no second one. An empty path or an empty folder returns the
// path unchanged. On Windows d:q2 from D:\start matches the drive without regard to case and takes
// the folder's spelling, while \q2 from a network folder stays as it is because there is no drive
// to lend.
TEST(AbsoluteFrom, JoinsRelativePathsAndLeavesTheRestAlone) {
    const struct {
        const PathConventions& paths;
        const char* path;
        const char* folder;
        const char* expected;
    } cases[] = {
        {kPosixPaths, "q2", "/home/u", "/home/u/q2"},
        {kPosixPaths, "q2", "/", "/q2"},
        {kPosixPaths, "./q2/../q2 ", "/home/u", "/home/u/./q2/../q2 "},
        {kPosixPaths, "/opt/q2", "/home/u", "/opt/q2"},
        {kPosixPaths, "q2\\x", "/home/u", "/home/u/q2\\x"},
        {kPosixPaths, "", "/home/u", ""},
        {kPosixPaths, "q2", "", "q2"},
        {kWindowsPaths, "q2", "d:\\start", "d:\\start\\q2"},
        {kWindowsPaths, "q2", "d:\\", "d:\\q2"},
        {kWindowsPaths, "c:\\q2", "d:\\start", "c:\\q2"},
        {kWindowsPaths, "c:/q2", "d:\\start", "c:/q2"},
        {kWindowsPaths, "\\\\server\\share\\q2", "d:\\start", "\\\\server\\share\\q2"},
        {kWindowsPaths, "//server/share/q2", "d:\\start", "//server/share/q2"},
        {kWindowsPaths, "/q2", "d:\\start", "d:/q2"},
        {kWindowsPaths, "d:q2", "D:\\start", "D:\\start\\q2"},
        // Another drive's current folder is the system's to know.
        {kWindowsPaths, "e:q2", "d:\\start", "e:q2"},
        {kWindowsPaths, "\\q2", "\\\\server\\share", "\\q2"},
        {kWindowsPaths, "q2", "\\\\server\\share", "\\\\server\\share\\q2"},
    };
    // The failure text quotes both inputs, as blanks and empty strings would otherwise be
    // invisible.
    for (const auto& c : cases)
        EXPECT_EQ(AbsoluteFrom(c.path, c.folder, c.paths), c.expected)
            << '"' << c.path << "\" from \"" << c.folder << '"';
}

// The test compares the end of the text, ignoring case, and does not ask for a separator before
// the name, which is why glquake2.exe passes.
TEST(CandidateForEntry, NameTestLooksAtTheLastCharactersAlone) {
    EXPECT_TRUE(EndsWithExecutableName("QuAkE2.ExE", kWindowsPaths));
    EXPECT_TRUE(EndsWithExecutableName("x:\\glquake2.exe", kWindowsPaths));
    // One character shorter than the name: the length has to be checked before the end is
    // compared.
    EXPECT_FALSE(EndsWithExecutableName("uake2.exe", kWindowsPaths));
    // The trailing blank shifts the last characters, so this counts as a folder's name.
    EXPECT_FALSE(EndsWithExecutableName("quake2.exe ", kWindowsPaths));
    EXPECT_FALSE(EndsWithExecutableName("", kWindowsPaths));
    EXPECT_TRUE(EndsWithExecutableName("/x/QUAKE2", kPosixPaths));
    // Present but not named like the game: still taken for a folder.
    EXPECT_EQ(CandidateForEntry("c:\\q2\\game.exe", true, kWindowsPaths).path,
              "c:\\q2\\game.exe\\quake2.exe");
}

} // namespace
} // namespace vornak

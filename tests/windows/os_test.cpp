// SPDX-License-Identifier: MIT
// The Windows layer against the real file system and real processes, in throw-away folders.

#include "HostOs.h"
#include "WindowsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

namespace vornak {
namespace {

using test::RunsUnderWine;
using test::TempFolder;
using ::testing::ElementsAreArray;

// The layer under test.
os::HostOs host;

std::string Quoted(const std::string& text) {
    std::string printable;
    for (const char c : text)
        printable += c == '\0' ? std::string("\\0") : std::string(1, c);
    return "\"" + printable + "\"";
}

// ---------------------------------------------------------------------------------------------
// FirstMatch

class FirstMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.Made());
        for (const char* file : {"quake2.exe", "Mixed Case.Dm2", "Spiele\\Käse\\quake2.exe",
                                 "Spiele\\Über.dm2", "skips\\d.exe", "Spiele\\quake\uFFFD.exe"})
            ASSERT_TRUE(test::MakeFile(temp / file)) << file;
        // Named like files, so that only what they are keeps them from matching.
        for (const char* folder : {"folder.exe", "skips\\a.exe", "none\\a.exe"})
            ASSERT_TRUE(test::MakeFolders(temp / folder)) << folder;
        for (const char* prefix : {"", "skips\\", "none\\"}) {
            ASSERT_TRUE(test::MakeFile(temp / (std::string(prefix) + "hidden.exe"), "x",
                                       FILE_ATTRIBUTE_HIDDEN));
            ASSERT_TRUE(test::MakeFile(temp / (std::string(prefix) + "system.exe"), "x",
                                       FILE_ATTRIBUTE_SYSTEM));
        }
    }
    TempFolder temp;
};

TEST_F(FirstMatchTest, FindsOrdinaryFilesOnly) {
    const struct {
        std::string pattern; // below the folder
        std::string expected;
    } cases[] = {
        {"quake2.exe", "quake2.exe"},
        // Names compare in any case; the answer is the name as stored.
        {"QUAKE2.EXE", "quake2.exe"},
        {"mixed case.dm2", "Mixed Case.Dm2"},
        {"SPIELE\\KÄSE\\QUAKE2.EXE", "quake2.exe"},
        {"quake?.exe", "quake2.exe"},
        {"q*", "quake2.exe"},
        {"*e2.e*", "quake2.exe"},
        {"Spiele\\Käse\\quake2.exe", "quake2.exe"},
        {"Spiele\\?ber.dm2", "Über.dm2"},
        {"Spiele\\*.dm2", "Über.dm2"},
        {"Spiele/Käse/quake2.exe", "quake2.exe"},
        // Whatever the order of the folder's entries, the search goes past those that never match.
        {"skips\\*.exe", "d.exe"},
        {"none\\*.exe", ""},
        {"folder.exe", ""},
        {"hidden.exe", ""},
        {"system.exe", ""},
        {"quake2.exe\\", ""},
        {"quake?.ex", ""},
        {"quake2.exe?x", ""},
        {"missing\\quake2.exe", ""},
        // Wildcards belong to the last part alone.
        {"Spiele\\K?se\\quake2.exe", ""},
        {"Spiele", ""},
        // Old DOS wildcards that Windows would still honour here stand for themselves.
        {"quake2.ex>", ""},
        {"quake2<", ""},
        {"quake2\"exe", ""},
        // Not the name of the file that precedes the NUL, nor of the valid part of the text.
        {std::string("quake2.exe\0.dm2", 15), ""},
        {"quake2.exe\xFF", ""},
        // A stray byte is not the replacement character that a lenient conversion would make of it.
        {"Spiele\\quake\uFFFD.exe", "quake\uFFFD.exe"},
        {"Spiele\\quake\xFF.exe", ""},
        {"Spiele\\K\xE4se\\quake2.exe", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Quoted(c.pattern));
        EXPECT_EQ(host.FirstMatch(temp / c.pattern), c.expected);
    }
}

// FindFirstFileW answers the names of devices with an entry of their own, in any folder and with
// any extension: none of them is a file, nor is a folder.
TEST_F(FirstMatchTest, DevicesReservedNamesAndFoldersAreNoFiles) {
    const std::string cases[] = {
        "NUL",
        "CON",
        "nul",
        "\\\\.\\NUL",
        "\\\\.\\CON",
        temp / "NUL",
        temp / "NUL.exe",
        temp / "nul.dm2",
        temp / "Con.exe",
        temp / "AUX",
        temp / "PRN",
        temp / "COM1",
        temp / "LPT1.exe",
        temp / "CONIN$",
        temp / "CONOUT$",
        temp / "NUL .exe", // the blanks before the extension count for nothing
        temp / "nul.",
        temp / "zyl\\demos\\..\\..\\NUL",
        temp / "folder.exe",
        temp / "folder.exe\\",
        temp.Path(),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(Quoted(path));
        EXPECT_EQ(host.FirstMatch(path), "");
    }
    // A drive named through the device namespace is still a drive, with files on it.
    if (temp.Path().size() > 1 && temp.Path()[1] == ':') {
        EXPECT_EQ(host.FirstMatch("\\\\.\\" + (temp / "quake2.exe")), "quake2.exe");
        EXPECT_EQ(host.FirstMatch("\\\\?\\" + (temp / "quake2.exe")), "quake2.exe");
    }
}

// Wine's drive Z: is the whole Unix file system: its devices are entries of a folder there, and
// are no files either.
TEST(FirstMatch, UnixDevicesUnderWineAreNoFiles) {
    if (!RunsUnderWine() || !test::IsFolder("Z:\\dev"))
        GTEST_SKIP() << "only Wine shows the Unix devices as entries of a folder (Z:\\dev)";
    for (const char* device : {"Z:\\dev\\null", "Z:\\dev\\zero", "Z:\\dev\\z*o", "Z:\\dev\\tty"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(host.FirstMatch(device), "");
    }
}

TEST_F(FirstMatchTest, EmptyTextMatchesNothing) {
    test::CurrentFolderKeeper keeper;
    ASSERT_TRUE(host.ChangeDrive(temp.Path()[0]) && host.ChangeFolder(temp.Path()));
    EXPECT_EQ(host.FirstMatch(""), "");
    EXPECT_EQ(host.FirstMatch(std::string(1, '\0')), "");
}

TEST_F(FirstMatchTest, RelativePathsStartInTheCurrentFolder) {
    test::CurrentFolderKeeper keeper;
    ASSERT_TRUE(host.ChangeDrive(temp.Path()[0]) && host.ChangeFolder(temp / "Spiele"));
    EXPECT_EQ(host.FirstMatch("Käse\\quake?.exe"), "quake2.exe");
    EXPECT_EQ(host.FirstMatch("..\\quake2.exe"), "quake2.exe");
    EXPECT_EQ(host.FirstMatch("quake2.exe"), "");
}

TEST(FirstMatch, AbsentDriveMatchesNothingAndLeavesTheErrorModeAsItWas) {
    const char drive = test::AbsentDrive();
    if (drive == 0)
        GTEST_SKIP() << "every drive letter from Q to Y is in use";
    // The error boxes are switched off around the search only; the thread's own choice returns.
    for (const UINT mode : {0u, static_cast<UINT>(SEM_NOGPFAULTERRORBOX)}) {
        ASSERT_TRUE(SetThreadErrorMode(mode, nullptr));
        EXPECT_EQ(host.FirstMatch(std::string(1, drive) + ":\\quake2\\quake2.exe"), "");
        EXPECT_EQ(host.FirstMatch(std::string(1, drive) + ":\\*"), "");
        EXPECT_EQ(GetThreadErrorMode(), mode);
    }
    SetThreadErrorMode(0, nullptr);
}

TEST_F(FirstMatchTest, QuestionMarkMayMatchNothingBeforeTheDotOrAtTheEnd) {
    // Windows's own rule for "?", from the days of 8.3 names: "quake?.exe" finds quake.exe.
    if (RunsUnderWine())
        GTEST_SKIP() << "Wine lets \"?\" match exactly one character, also before a dot and at the "
                        "end; Windows lets it match none there, so quake?.exe finds quake.exe";
    TempFolder only;
    ASSERT_TRUE(test::MakeFile(only / "quake.exe"));
    EXPECT_EQ(host.FirstMatch(only / "quake?.exe"), "quake.exe");
    EXPECT_EQ(host.FirstMatch(only / "quake.ex??"), "quake.exe");
    EXPECT_EQ(host.FirstMatch(only / "quake.?exe"), "");
}

// ---------------------------------------------------------------------------------------------
// ProgramFolder

TEST(ProgramFolder, IsTheFolderOfTheRunningProgramWithoutSeparator) {
    const std::string folder = host.ProgramFolder();
    ASSERT_GE(folder.size(), 2u);
    EXPECT_NE(folder.back(), '\\');
    EXPECT_TRUE(test::IsFolder(folder)) << folder;
    // The recorder is built beside this program.
    EXPECT_EQ(host.FirstMatch(folder + "\\vornak_recorder.exe"), "vornak_recorder.exe");
    EXPECT_EQ(host.FirstMatch(folder + "\\windows_os_test.exe"), "windows_os_test.exe");
}

// ---------------------------------------------------------------------------------------------
// ChangeFolder and ChangeDrive

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.Made());
        ASSERT_TRUE(test::MakeFolders(temp / "Spiele\\Käse"));
        ASSERT_TRUE(test::MakeFile(temp / "quake2.exe"));
        // A folder change stays on its own drive; the tests start from the drive of theirs.
        ASSERT_TRUE(host.ChangeDrive(temp.Path()[0]));
    }

    // A second drive that is there, with a folder of its own on it: Z: under Wine, which maps the
    // whole Unix file system there. The folder sits beside the tests, which Wine starts from Z:.
    std::string SecondDriveFolder() {
        const char tempDrive = Upper(temp.Path()[0]);
        const std::string programFolder = host.ProgramFolder();
        std::string parent;
        if (!programFolder.empty() && Upper(programFolder[0]) != tempDrive &&
            programFolder[1] == ':')
            parent = programFolder;
        for (char letter = 'C'; parent.empty() && letter <= 'Z'; ++letter) {
            const std::string root = std::string(1, letter) + ":\\";
            if (letter != tempDrive && GetDriveTypeW(test::Wide(root).c_str()) == DRIVE_FIXED)
                parent = root.substr(0, 2);
        }
        if (parent.empty())
            return {};
        second = std::make_unique<TempFolder>(parent);
        return second->Made() ? second->Path() : std::string();
    }
    static char Upper(char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }

    TempFolder temp;
    std::unique_ptr<TempFolder> second;
    test::CurrentFolderKeeper keeper; // last, so that the folders are left before they go
};

TEST_F(FolderTest, ChangeFolderEntersTheFolderWithOrWithoutTrailingSeparator) {
    const struct {
        std::string folder;
        std::string expected;
    } cases[] = {
        {temp.Path(), temp.Path()},
        {temp.Path() + "\\", temp.Path()},
        {temp / "Spiele\\Käse", temp / "Spiele\\Käse"},
        {temp / "Spiele\\Käse\\", temp / "Spiele\\Käse"},
        {temp / "Spiele/Käse/", temp / "Spiele\\Käse"},
        {temp / "Spiele\\..\\Spiele", temp / "Spiele"},
    };
    ASSERT_TRUE(test::MakeFolders(temp / "elsewhere"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(host.ChangeFolder(temp / "elsewhere"));
        EXPECT_TRUE(host.ChangeFolder(c.folder));
        EXPECT_EQ(host.CurrentFolder(), c.expected);
    }
    // Relative to where it is now.
    ASSERT_TRUE(host.ChangeFolder(temp.Path()));
    EXPECT_TRUE(host.ChangeFolder("Spiele"));
    EXPECT_EQ(host.CurrentFolder(), temp / "Spiele");
}

TEST_F(FolderTest, ChangeFolderRefusesWhatIsNoFolderAndStaysWhereItWas) {
    const char absent = test::AbsentDrive();
    const std::string cases[] = {
        "",
        temp / "missing",
        temp / "quake2.exe",
        temp / "quake2.exe\\",
        // Cut at the NUL, the text would name a folder that is there.
        temp.Path() + std::string(1, '\0') + "\\missing",
        temp / "Spiele\\K\xE4se",
        absent ? std::string(1, absent) + ":\\quake2" : temp / "missing2",
        absent ? std::string(1, absent) + ":" : temp / "missing3",
    };
    ASSERT_TRUE(host.ChangeFolder(temp / "Spiele"));
    for (const std::string& folder : cases) {
        SCOPED_TRACE(Quoted(folder));
        EXPECT_FALSE(host.ChangeFolder(folder));
        EXPECT_EQ(host.CurrentFolder(), temp / "Spiele");
    }
}

TEST_F(FolderTest, FolderOnAnotherDriveIsTheOneThatDriveReturnsTo) {
    const std::string other = SecondDriveFolder();
    if (other.empty())
        GTEST_SKIP() << "no second fixed drive to put a folder on";
    const char home = Upper(temp.Path()[0]);
    const char away = Upper(other[0]);

    ASSERT_TRUE(host.ChangeFolder(temp / "Spiele"));
    // The drive's own folder changes; the current drive and its folder stay.
    EXPECT_TRUE(host.ChangeFolder(other + "\\"));
    EXPECT_EQ(host.CurrentFolder(), temp / "Spiele");

    EXPECT_TRUE(host.ChangeDrive(away));
    EXPECT_EQ(host.CurrentFolder(), other);
    // And each drive still knows where it was left, whatever case its letter is given in.
    EXPECT_TRUE(host.ChangeDrive(static_cast<char>(home - 'A' + 'a')));
    EXPECT_EQ(host.CurrentFolder(), temp / "Spiele");
    EXPECT_TRUE(host.ChangeDrive(static_cast<char>(away - 'A' + 'a')));
    EXPECT_EQ(host.CurrentFolder(), other);
    // Changing to the drive that is current already stays in its folder.
    EXPECT_TRUE(host.ChangeDrive(away));
    EXPECT_EQ(host.CurrentFolder(), other);
    // A folder that cannot be entered leaves the other drive's folder alone.
    EXPECT_TRUE(host.ChangeDrive(home));
    EXPECT_FALSE(host.ChangeFolder(other + "\\missing"));
    EXPECT_TRUE(host.ChangeDrive(away));
    EXPECT_EQ(host.CurrentFolder(), other);
}

TEST_F(FolderTest, DriveIsReturnedToWhereItWasLeftHoweverThatFolderWasEntered) {
    const std::string other = SecondDriveFolder();
    if (other.empty())
        GTEST_SKIP() << "no second fixed drive to put a folder on";
    // Entered the way the program starts in its folder, or a library changes it: nothing has
    // recorded the folder as its drive's own.
    ASSERT_TRUE(SetCurrentDirectoryW(test::Wide(temp / "Spiele\\Käse").c_str()));
    const wchar_t name[] = {L'=', static_cast<wchar_t>(Upper(temp.Path()[0])), L':', L'\0'};
    SetEnvironmentVariableW(name, nullptr);

    EXPECT_TRUE(host.ChangeDrive(other[0]));
    EXPECT_TRUE(host.ChangeDrive(temp.Path()[0]));
    EXPECT_EQ(host.CurrentFolder(), temp / "Spiele\\Käse");
}

TEST_F(FolderTest, DriveWithoutAKnownFolderOrWhoseFolderHasGoneIsEnteredAtItsRoot) {
    const std::string other = SecondDriveFolder();
    if (other.empty())
        GTEST_SKIP() << "no second fixed drive to put a folder on";
    const std::string awayRoot = other.substr(0, 2) + "\\";
    ASSERT_TRUE(host.ChangeFolder(temp.Path()));

    const wchar_t name[] = {L'=', static_cast<wchar_t>(other[0]), L':', L'\0'};
    SetEnvironmentVariableW(name, nullptr);
    EXPECT_TRUE(host.ChangeDrive(other[0]));
    EXPECT_EQ(host.CurrentFolder(), awayRoot);

    // Back on the first drive, the second drive's folder is set to one that then goes away.
    EXPECT_TRUE(host.ChangeDrive(temp.Path()[0]));
    EXPECT_EQ(host.CurrentFolder(), temp.Path());
    ASSERT_TRUE(test::MakeFolders(other + "\\gone"));
    ASSERT_TRUE(host.ChangeFolder(other + "\\gone"));
    test::RemoveTree(test::Wide(other + "\\gone"));
    ASSERT_FALSE(test::Exists(other + "\\gone"));
    EXPECT_TRUE(host.ChangeDrive(other[0]));
    EXPECT_EQ(host.CurrentFolder(), awayRoot);
}

TEST_F(FolderTest, ChangeDriveRefusesNonLettersAndAbsentDrives) {
    std::vector<char> refused = {'1', ':', '\\', '@', '[', '`', '{', ' ', '\0', '\xC4', '*'};
    if (const char absent = test::AbsentDrive()) {
        refused.push_back(absent);
        refused.push_back(static_cast<char>(absent - 'A' + 'a'));
    }
    ASSERT_TRUE(host.ChangeFolder(temp / "Spiele"));
    for (const char letter : refused) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(letter)));
        EXPECT_FALSE(host.ChangeDrive(letter));
        EXPECT_EQ(host.CurrentFolder(), temp / "Spiele");
    }
}

// ---------------------------------------------------------------------------------------------
// StartProcess

const std::vector<std::string> kGameOptions = {"+game", "zyl", "+demomap", "zyldm1.dm2"};

std::vector<std::string> Joined(const std::string& program,
                                const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

class StartProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.Made());
        ASSERT_TRUE(host.ChangeDrive(temp.Path()[0]));
    }

    // Each start writes to a file of its own, named in the environment the program inherits.
    std::string NextRecordFile() {
        recordFile = temp / ("record-" + std::to_string(++records) + ".bin");
        recordSetting.reset();
        recordSetting = std::make_unique<test::EnvironmentSetting>(L"VORNAK_RECORD_FILE",
                                                                   test::Wide(recordFile));
        return recordFile;
    }
    std::optional<test::Record> Start(const std::string& program,
                                      const std::vector<std::string>& arguments,
                                      WindowStyle style = WindowStyle::NormalFocus) {
        NextRecordFile();
        const StartResult result = host.StartProcess(program, arguments, style);
        EXPECT_EQ(result, StartResult::Started) << program;
        if (result != StartResult::Started)
            return std::nullopt;
        return test::WaitForRecord(recordFile);
    }

    // A copy of the recorder as vornak-path-probe.exe in `bin`, which goes first on the search
    // path for as long as the setting lives.
    std::unique_ptr<test::EnvironmentSetting> ProbeOnSearchPath(const std::string& bin) {
        if (!test::CopyTo(test::RecorderPath(), bin + "\\vornak-path-probe.exe"))
            return nullptr;
        std::wstring path(32768, L'\0');
        path.resize(GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())));
        return std::make_unique<test::EnvironmentSetting>(L"PATH", test::Wide(bin) + L";" + path);
    }

    TempFolder temp;
    int records = 0;
    std::string recordFile;
    std::unique_ptr<test::EnvironmentSetting> recordSetting;
    test::CurrentFolderKeeper keeper;
};

TEST_F(StartProcessTest, GameOptionsArriveInOrderAfterTheProgram) {
    const std::string recorder = test::RecorderPath();
    const auto record = Start(recorder, kGameOptions);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->program, recorder);
    EXPECT_EQ(record->commandLine, "\"" + recorder + "\" +game zyl +demomap zyldm1.dm2");
    EXPECT_THAT(record->arguments, ElementsAreArray(Joined(recorder, kGameOptions)));
}

TEST_F(StartProcessTest, ArgumentsArriveUnchangedWhateverTheyHold) {
    const std::vector<std::string> arguments = {
        "",
        "two words",
        "tab\there",
        "say \"hi\"",
        "C:\\path with blanks\\",
        "C:\\quake2\\",
        "back\\\\slashes\\\\",
        "\\\"",
        "\"",
        "\\\\server\\share",
        "Käse – ü",
        "+set",
        "x y\\\"z\\",
    };
    const std::string recorder = test::RecorderPath();
    const auto record = Start(recorder, arguments);
    ASSERT_TRUE(record);
    const auto expected = Joined(recorder, arguments);
    // Both the C runtime of the started program and the system's own splitter read them back.
    EXPECT_THAT(record->arguments, ElementsAreArray(expected));
    EXPECT_THAT(test::SplitBySystem(record->commandLine), ElementsAreArray(expected));
}

TEST_F(StartProcessTest, WindowStyleReachesTheProgram) {
    // SW_SHOWNORMAL and SW_SHOWNOACTIVATE.
    const std::pair<WindowStyle, const char*> cases[] = {{WindowStyle::NormalFocus, "1"},
                                                         {WindowStyle::NormalNoFocus, "4"}};
    for (const auto& [style, showCommand] : cases) {
        const auto record = Start(test::RecorderPath(), {}, style);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->windowStyle, showCommand);
    }
}

TEST_F(StartProcessTest, StartsInTheCurrentFolder) {
    ASSERT_TRUE(test::MakeFolders(temp / "Spiele\\Käse"));
    ASSERT_TRUE(host.ChangeFolder(temp / "Spiele\\Käse\\"));
    const auto record = Start(test::RecorderPath(), kGameOptions);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->folder, temp / "Spiele\\Käse");
}

TEST_F(StartProcessTest, BareNameIsLookedUpOnTheSearchPathWithExeAdded) {
    const std::string bin = temp / "bin";
    const auto searchPath = ProbeOnSearchPath(bin);
    ASSERT_TRUE(searchPath);
    // Not found beside the current folder's programs, but on the search path.
    ASSERT_TRUE(test::MakeFolders(temp / "elsewhere"));
    ASSERT_TRUE(host.ChangeFolder(temp / "elsewhere"));

    for (const std::string name :
         {"vornak-path-probe", "vornak-path-probe.exe", "VORNAK-PATH-PROBE"}) {
        SCOPED_TRACE(name);
        const auto record = Start(name, {"zyl"});
        ASSERT_TRUE(record);
        EXPECT_TRUE(CompareStringOrdinal(test::Wide(record->program).c_str(), -1,
                                         test::Wide(bin + "\\vornak-path-probe.exe").c_str(), -1,
                                         TRUE) == CSTR_EQUAL)
            << record->program;
        EXPECT_THAT(record->arguments, ElementsAreArray({name, std::string("zyl")}));
    }
}

TEST_F(StartProcessTest, ProgramWithAFolderInItsNameIsNeverSearchedFor) {
    const std::string bin = temp / "bin";
    const auto searchPath = ProbeOnSearchPath(bin);
    ASSERT_TRUE(searchPath);
    ASSERT_TRUE(test::MakeFolders(temp / "elsewhere"));
    ASSERT_TRUE(host.ChangeFolder(temp / "elsewhere"));
    for (const char* program : {".\\vornak-path-probe.exe", "bin\\vornak-path-probe.exe",
                                "./vornak-path-probe.exe", "C:vornak-path-probe.exe"}) {
        SCOPED_TRACE(program);
        NextRecordFile();
        EXPECT_EQ(host.StartProcess(program, {}, WindowStyle::NormalFocus), StartResult::NotFound);
    }
    // Relative to the current folder it is found.
    ASSERT_TRUE(host.ChangeFolder(temp.Path()));
    const auto record = Start("bin\\vornak-path-probe.exe", {});
    ASSERT_TRUE(record);
    EXPECT_EQ(record->program, bin + "\\vornak-path-probe.exe");
}

TEST_F(StartProcessTest, MissingProgramIsNotFound) {
    const char absent = test::AbsentDrive();
    const std::string cases[] = {
        temp / "missing.exe",
        temp / "no folder\\quake2.exe",
        absent ? std::string(1, absent) + ":\\quake2\\quake2.exe" : temp / "missing2.exe",
        "vornak-no-such-program",
        "",
        // Cut at the NUL, the text would name the recorder.
        test::RecorderPath() + std::string(1, '\0') + "x",
        temp / "quake\"2.exe",
    };
    for (const std::string& program : cases) {
        SCOPED_TRACE(Quoted(program));
        NextRecordFile();
        EXPECT_EQ(host.StartProcess(program, kGameOptions, WindowStyle::NormalFocus),
                  StartResult::NotFound);
    }
}

TEST_F(StartProcessTest, FileThatIsNoProgramIsRefused) {
    ASSERT_TRUE(test::MakeFile(temp / "notes.exe", "plain text, no program"));
    ASSERT_TRUE(test::MakeFolders(temp / "folder.exe"));
    for (const std::string& program : {temp / "notes.exe", temp / "folder.exe"}) {
        SCOPED_TRACE(program);
        NextRecordFile();
        EXPECT_EQ(host.StartProcess(program, {}, WindowStyle::NormalFocus), StartResult::Refused);
    }
    // An argument that is no valid UTF-8 cannot be passed on as it is.
    NextRecordFile();
    EXPECT_EQ(host.StartProcess(test::RecorderPath(), {"zyl\xFF"}, WindowStyle::NormalFocus),
              StartResult::Refused);
}

// ---------------------------------------------------------------------------------------------
// The program beside c:\program.exe. These tests share that fixed path, so they never run side by
// side with each other (see the CMake file).

class DecoyTest : public StartProcessTest {
protected:
    void SetUp() override {
        StartProcessTest::SetUp();
        if (test::Exists(kDecoy))
            GTEST_SKIP() << kDecoy << " is there already and is not the tests' own";
        if (!test::CopyTo(test::RecorderPath(), kDecoy))
            GTEST_SKIP() << "cannot write " << kDecoy;
        decoyMade = true;
        programFiles = std::make_unique<TempFolder>("C:\\program files");
        ASSERT_TRUE(programFiles->Made());
        game = *programFiles / "quake2\\quake2.exe";
        ASSERT_TRUE(test::CopyTo(test::RecorderPath(), game));
        ASSERT_NE(game.find(' '), std::string::npos);
    }
    void TearDown() override {
        if (decoyMade)
            test::RemoveTree(test::Wide(kDecoy));
    }

    static constexpr const char* kDecoy = "C:\\program.exe";
    bool decoyMade = false;
    std::unique_ptr<TempFolder> programFiles;
    std::string game;
};

TEST_F(DecoyTest, ProgramPathWithBlanksStartsThatProgram) {
    const auto record = Start(game, kGameOptions);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->program, game);
    EXPECT_THAT(record->arguments, ElementsAreArray(Joined(game, kGameOptions)));
}

TEST_F(DecoyTest, UnquotedCommandLineWithoutProgramNameRunsTheDecoy) {
    // What the launcher mends: handed the line alone, Windows tries c:\program.exe before anything
    // longer, and starts it with the rest of the path as its arguments.
    std::wstring line = test::Wide(game + " +game zyl +demomap zyldm1.dm2");
    NextRecordFile();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const auto record = test::WaitForRecord(recordFile);
    ASSERT_TRUE(record);
    EXPECT_TRUE(CompareStringOrdinal(test::Wide(record->program).c_str(), -1,
                                     test::Wide(kDecoy).c_str(), -1, TRUE) == CSTR_EQUAL)
        << record->program;
    // Its arguments begin with what was left of the game's path.
    ASSERT_GE(record->arguments.size(), 2u);
    EXPECT_EQ(record->arguments[1].substr(0, 6), "files\\");
}

} // namespace
} // namespace vornak

// SPDX-License-Identifier: MIT
// The POSIX operating-system layer against the real file system, in a temporary folder, and the
// launcher on top of it.

#include "HostOs.h"
#include "Launcher.h"
#include "SettledLauncher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vornak {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// The layer under test.
os::HostOs host;

// Each instance owns a fresh folder of its own on the real disk, so tests don't see each other's
// files, and the folder goes with everything in it when the instance leaves scope.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer. The pointer it
        // returns leads into that buffer, and root_ takes its own copy before the string goes.
        std::string pattern = (fs::temp_directory_path() / "vornak-os-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code form reports failure without throwing a filesystem_error, which would end
        // the whole run if it left a destructor. A folder that can't be removed is left behind.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& Root() const { return root_; }
    // Gives a string because the layer takes strings, and keeps a trailing separator: temp / "game
    // folder/" still ends in a slash, which the ChangeFolder cases rely on.
    std::string operator/(const std::string& relative) const { return (root_ / relative).string(); }
    // Makes the parent folders first, so "quake2/zyl/demos/zyldm1.dm2" needs no earlier Folder
    // call.
    void File(const std::string& relative, const std::string& content = "x") const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << content;
    }
    void Folder(const std::string& relative) const { fs::create_directories(root_ / relative); }

private:
    fs::path root_;
};

// Root reads every folder and may run any file with an execute bit for anyone, so the cases that
// rest on permissions run in a child process as the user "nobody" when the tests run as root.
constexpr uid_t kNobody = 65534;
// Must differ from 0 and 1, the results of the checks themselves, so that callers can skip the
// test rather than fail it.
constexpr int kCannotDropRoot = 77;

// Hands the folder and everything below it to "nobody", when the tests run as root.
bool GiveToNobody(const fs::path& root) {
    // Without root the child runs as the same user who made the files, so there is nothing to hand
    // over.
    if (geteuid() != 0)
        return true;
    std::error_code error;
    // mkdtemp leaves the root folder open to its owner alone, so "nobody" could not even enter it
    // otherwise. It is changed separately because the iteration below yields its contents, not the
    // folder itself. lchown changes a link rather than its target.
    if (lchown(root.c_str(), kNobody, kNobody) != 0)
        return false;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (lchown(entry.path().c_str(), kNobody, kNobody) != 0)
            return false;
    }
    // An iterator that could not be opened equals the end, so the loop would pass silently. The
    // error code tells that from an empty folder.
    return !error;
}

// Runs `checks` in a child process that is not root; its exit status: 0 when they held, 1 when
// they did not, kCannotDropRoot when no other user could be taken on.
int RunUnprivileged(const std::function<bool()>& checks) {
    // The child works on a copy of the memory: the checks can read what they captured, but nothing
    // they change comes back. A failed expectation there would not reach the parent either, hence
    // the bool and the exit status.
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // The groups must go before the user: once setuid has given up root, the process may no
        // longer change them.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(kCannotDropRoot);
        // _exit leaves without unwinding, so the child neither runs the destructors that would
        // delete the parent's temporary folder nor carries on with the remaining tests.
        _exit(checks() ? 0 : 1);
    }
    int status = 0;
    // A child ended by a signal gives -1, which matches neither success nor the skip status, so
    // the caller's expectation fails.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(FirstMatch, AnswersOrdinaryFilesOnly) {
    TempFolder temp;
    temp.File("quake2/quake2");
    temp.File("quake2/zyl/demos/zyldm1.dm2");
    temp.Folder("quake2/folder");
    temp.File("quake2/.hidden");
    temp.File("quake2/[ab]");
    temp.File("quake2/back\\slash");
    temp.File("Spiele/Käse/quake2");
    fs::create_symlink(temp / "quake2/quake2", temp / "quake2/link");
    fs::create_symlink(temp / "quake2/folder", temp / "quake2/folderlink");
    fs::create_symlink(temp / "quake2/missing", temp / "quake2/dangling");
    temp.File("notafolder");

    // The expected value is the name of the match without its folder, and empty means no match.
    // The explicit length 8 keeps the NUL inside "bad\0name"; without it the string would stop at
    // "bad". The 5000-character names exceed what Linux allows for a path.
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {temp / "quake2/quake2", "quake2"},
        {temp / "quake2/zyl/demos/zyldm1.dm2", "zyldm1.dm2"},
        {temp / "quake2/folder", ""},
        {temp / "quake2/folder/", ""},
        {temp / "quake2/.hidden", ""},
        {temp / "quake2/.hid*", ""},
        {temp / "quake2/quake?", "quake2"},
        {temp / "quake2/q*2", "quake2"},
        {temp / "quake2/quake??", ""},
        {temp / "quake2/QUAKE2", ""},   // names are case-sensitive here
        {temp / "quake2/[ab]", "[ab]"}, // brackets are no pattern
        {temp / "quake2/[ab", ""},
        {temp / "quake2/a", ""},
        {temp / "quake2/back\\slash", "back\\slash"}, // nor is the backslash an escape
        {temp / "quake2/back\\*", "back\\slash"},
        {temp / "quake2/link", "link"},   // a link to a file is that file
        {temp / "quake2/folderlink", ""}, // a link to a folder is not
        {temp / "quake2/dangling", ""},
        {temp / "quake2/fold*", ""},
        {temp / "Spiele/Käse/quake2", "quake2"},
        {temp / "Spiele/K?se/quake2", ""}, // only the last part is a pattern
        {temp / "Spiele/Käse/q?ake2", "quake2"},
        {temp / "missing/quake2", ""},
        {temp / "missing/quake*", ""},
        {temp / "notafolder/quake2", ""},
        {temp / "notafolder/*", ""},
        {"", ""},
        {std::string("bad\0name", 8), ""},
        {std::string(5000, 'a'), ""},
        {"/" + std::string(5000, 'a') + "/*", ""},
    };
    for (const auto& c : cases) {
        // Cut to 200 characters so that the overlong paths don't flood a failure message.
        SCOPED_TRACE(c.path.substr(0, 200));
        EXPECT_EQ(host.FirstMatch(c.path), c.expected);
    }
}

TEST(FirstMatch, QuestionMarkTakesOneWholeCharacter) {
    TempFolder temp;
    temp.File("ä");
    EXPECT_EQ(host.FirstMatch(temp / "?"), "ä");
    EXPECT_EQ(host.FirstMatch(temp / "??"), "");
}

TEST(FirstMatch, UnreadableFolderGivesNoMatch) {
    TempFolder temp;
    temp.File("locked/quake2");
    temp.File("open/quake2");
    ASSERT_TRUE(GiveToNobody(temp.Root()));
    // With no permission bits left, even the owner is shut out, so it doesn't matter that the
    // folder now belongs to the user who reads it.
    fs::permissions(temp.Root() / "locked", fs::perms::none);
    // The open folder is the control: it shows that the child can reach the files at all, so the
    // two empty answers come from the lock.
    const int status = RunUnprivileged([&] {
        return host.FirstMatch(temp / "open/quake*") == "quake2" && // what the user may read
               host.FirstMatch(temp / "locked/quake*").empty() &&
               host.FirstMatch(temp / "locked/quake2").empty();
    });
    // Restored before the skip or the expectation can leave the test, since an ordinary user could
    // not empty the folder during clean-up while it is locked.
    fs::permissions(temp.Root() / "locked", fs::perms::owner_all);
    if (status == kCannotDropRoot)
        GTEST_SKIP() << "running as root, and cannot become the user nobody here (no CAP_SETUID?)";
    EXPECT_EQ(status, 0);
}

TEST(ProgramFolder, IsTheTestsOwnFolderWithoutTrailingSlash) {
    const std::string folder = host.ProgramFolder();
    // On Linux this link leads to the running binary, which gives an answer independent of the
    // layer under test.
    EXPECT_EQ(fs::path(folder), fs::canonical("/proc/self/exe").parent_path());
    EXPECT_NE(folder.back(), '/');
}

TEST(ChangeFolder, AcceptsTrailingSeparatorAndRefusesWhatCannotBeEntered) {
    TempFolder temp;
    temp.Folder("game folder");
    temp.File("plain");
    // The current folder belongs to the whole process, so it is noted here and put back at the
    // end. Otherwise later tests would start inside a deleted folder.
    const std::string before = host.CurrentFolder();
    EXPECT_TRUE(host.ChangeFolder(temp / "game folder/"));
    // Compared in canonical form because the temporary folder's path may itself lead through
    // links.
    EXPECT_EQ(fs::path(host.CurrentFolder()), fs::canonical(temp.Root() / "game folder"));
    EXPECT_FALSE(host.ChangeFolder(temp / "missing/"));
    EXPECT_FALSE(host.ChangeFolder(temp / "plain"));
    EXPECT_FALSE(host.ChangeFolder(""));
    // The three refused changes must leave the process where the last successful one put it.
    EXPECT_EQ(fs::path(host.CurrentFolder()), fs::canonical(temp.Root() / "game folder"));
    EXPECT_FALSE(host.ChangeDrive('c'));
    ASSERT_TRUE(host.ChangeFolder(before));
}

// ---------------------------------------------------------------------------------------------
// Starting processes

struct Record {
    std::string folder;
    // In the order received, with the name the program was started under first.
    std::vector<std::string> arguments;
};

// Waits for the recorder's report: the started program runs on its own, nobody waits for it.
std::optional<Record> AwaitRecord(const std::string& file) {
    // At most 500 waits of 10 ms, about five seconds. If the report never appears, opening it
    // fails and the caller gets nullopt.
    for (int i = 0; i < 500 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    Record record;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 tests for a prefix. Both prefixes are four characters long, so
        // "arg=two words" gives "two words", and a bare "arg=" gives an empty argument that still
        // counts.
        if (line.rfind("cwd=", 0) == 0)
            record.folder = line.substr(4);
        else if (line.rfind("arg=", 0) == 0)
            record.arguments.push_back(line.substr(4));
    }
    return record;
}

// The recorder learns where to report through VORNAK_RECORD, which started processes inherit. A
// test copies the recorder to where it wants a program, starts it, then reads the report with
// AwaitRecord; a missing report shows that nothing ran.
class StartProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_ = temp_ / "record.txt";
        setenv("VORNAK_RECORD", record_.c_str(), 1);
        before_ = host.CurrentFolder();
    }
    void TearDown() override {
        // Runs before temp_ is destroyed, so the process has left the temporary folder by the time
        // it is deleted.
        host.ChangeFolder(before_);
        unsetenv("VORNAK_RECORD");
    }
    // A copy of the recorder under `relative`, executable.
    std::string Recorder(const std::string& relative) {
        fs::create_directories((temp_.Root() / relative).parent_path());
        // The copy takes over the source's permissions, including its execute bit.
        fs::copy_file(VORNAK_RECORDER, temp_.Root() / relative);
        return temp_ / relative;
    }

    TempFolder temp_;
    std::string record_;
    std::string before_;
};

TEST_F(StartProcessTest, ArgumentsArriveApartAndInOrderInTheCurrentFolder) {
    const std::string game = Recorder("program files/quake 2/quake2");
    ASSERT_TRUE(host.ChangeFolder(temp_ / "program files/quake 2/"));
    // The spaces, the empty string, the quotes and "$HOME;*" would be split, dropped or expanded
    // if a shell or a joined command line stood in between.
    const std::vector<std::string> arguments = {"+game",     "zyl", "+demomap",   "zyldm1.dm2",
                                                "two words", "",    "\"quoted\"", "$HOME;*"};
    ASSERT_EQ(host.StartProcess(game, arguments, WindowStyle::NormalFocus), StartResult::Started);
    const auto record = AwaitRecord(record_);
    ASSERT_TRUE(record);
    EXPECT_EQ(fs::path(record->folder), fs::canonical(temp_.Root() / "program files/quake 2"));
    std::vector<std::string> expected = {game};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(record->arguments, expected);
}

TEST_F(StartProcessTest, BareNameIsFoundOnTheSearchPath) {
    Recorder("bin/fake-opener");
    // Copied into a string at once, because the setenv below may invalidate what getenv returned.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (temp_ / "bin" + ":" + path).c_str(), 1);
    const StartResult result =
        host.StartProcess("fake-opener", {"https://example.org/"}, WindowStyle::NormalNoFocus);
    // Put back before the assertion, which leaves the test on failure and would let the changed
    // path leak into later ones.
    setenv("PATH", path.c_str(), 1);
    ASSERT_EQ(result, StartResult::Started);
    const auto record = AwaitRecord(record_);
    ASSERT_TRUE(record);
    EXPECT_THAT(record->arguments, ElementsAre("fake-opener", "https://example.org/"));
}

TEST_F(StartProcessTest, MissingOrUnrunnableProgramIsReported) {
    temp_.File("not-a-program", "just text\n");
    temp_.Folder("a-folder");
    // The execute bit is set so that the refusal comes from the content, which the system can't
    // run, and not from the permissions. A file that exists but won't run is Refused, not
    // NotFound.
    fs::permissions(temp_.Root() / "not-a-program", fs::perms::owner_all);
    EXPECT_EQ(host.StartProcess(temp_ / "missing/quake2", {}, WindowStyle::NormalFocus),
              StartResult::NotFound);
    EXPECT_EQ(host.StartProcess("no-such-program-anywhere", {}, WindowStyle::NormalFocus),
              StartResult::NotFound);
    EXPECT_EQ(host.StartProcess("", {}, WindowStyle::NormalFocus), StartResult::NotFound);
    EXPECT_EQ(host.StartProcess(temp_ / "not-a-program", {}, WindowStyle::NormalFocus),
              StartResult::Refused);
    EXPECT_EQ(host.StartProcess(temp_ / "a-folder", {}, WindowStyle::NormalFocus),
              StartResult::Refused);
    EXPECT_FALSE(fs::exists(record_));
}

TEST_F(StartProcessTest, FileWithoutExecuteBitIsRefused) {
    temp_.File("no-exec-bit", "#!/bin/sh\n");
    // No execute bit for anyone: root too would be refused, but the child also covers the ordinary
    // user's case.
    fs::permissions(temp_.Root() / "no-exec-bit",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(GiveToNobody(temp_.Root()));
    const int status = RunUnprivileged([&] {
        return host.StartProcess(temp_ / "no-exec-bit", {}, WindowStyle::NormalFocus) ==
               StartResult::Refused;
    });
    if (status == kCannotDropRoot)
        GTEST_SKIP() << "running as root, and cannot become the user nobody here (no CAP_SETUID?)";
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(record_));
}

// The launcher on the real file system and process start, with POSIX paths.

TEST_F(StartProcessTest, LaunchDemoStartsTheGameInItsFolder) {
    const std::string game = Recorder("games/quake 2/quake2");
    temp_.File("games/quake 2/zyl/demos/zylmatch1.dm2");
    // Messages are collected by the fake platform, while files and processes go through the real
    // layer.
    fake::FakePlatform platform(host);
    Launcher launcher(platform, kPosixPaths);
    // The path must be settled before a demo can be launched; "menu" is the expected outcome of a
    // path that was accepted.
    ASSERT_THAT(fake::SettleGamePath(platform, launcher, game), ElementsAre("menu"));

    launcher.LaunchDemo(9);

    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(launcher.DemoFolder(), temp_ / "games/quake 2/zyl/demos/");
    const auto record = AwaitRecord(record_);
    ASSERT_TRUE(record);
    // The test itself never enters the game's folder, so this shows that the launcher does so
    // before starting the game.
    EXPECT_EQ(fs::path(record->folder), fs::canonical(temp_.Root() / "games/quake 2"));
    EXPECT_THAT(record->arguments, ElementsAre(game, "+game", "zyl", "+demomap", "zylmatch1.dm2"));
}

TEST_F(StartProcessTest, LaunchDemoReportsAGameRemovedAfterStartUp) {
    const std::string game = Recorder("quake2/quake2");
    temp_.File("quake2/zyl/demos/zyldm1.dm2");
    fake::FakePlatform platform(host);
    Launcher launcher(platform, kPosixPaths);
    fake::SettleGamePath(platform, launcher, game);
    // Removed after the path was accepted, with the demo file left in place, so the message must
    // come from the launch and name the game.
    fs::remove(game);

    launcher.LaunchDemo(1);

    EXPECT_THAT(platform.messages, ElementsAre("File not found : " + game));
}

} // namespace
} // namespace vornak

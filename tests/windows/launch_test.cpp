// SPDX-License-Identifier: MIT
// The launcher's demo start from end to end on the Windows layer: real files, real folders and a
// real program in place of the game, with the Windows texts.

#include "FakePlatform.h"
#include "HostOs.h"
#include "Launcher.h"
#include "SettledLauncher.h"
#include "WindowsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vornak {
namespace {

using test::TempFolder;
using ::testing::ElementsAre;

// Runs the launcher against a temporary game folder, where a copy of the recorder plays the game
// and two small files play the demos. The fake platform logs calls and messages for the tests to
// compare, while the real Windows layer below it changes folders and starts processes. SetUp
// leaves the launcher with a settled game path, so each test begins at LaunchDemo.
class LaunchDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.Made());
        // For "C:\Temp" this reads ":\". A network path would fail here, as its first character is
        // no drive to change to.
        ASSERT_EQ(temp.Path().substr(1, 2), ":\\") << "the game folder needs a drive letter";
        // The blanks in the name put the quoting of the command line to the test. The trailing
        // separator lets file names be appended directly, but must be allowed for when comparing
        // with CurrentFolder, which has none.
        gameFolder = temp / "quake 2 folder\\";
        gamePath = gameFolder + "quake2.exe";
        ASSERT_TRUE(test::CopyTo(test::RecorderPath(), gamePath));
        for (const char* demo : {"zyldm1.dm2", "zylmatch1.dm2"})
            ASSERT_TRUE(test::MakeFile(gameFolder + "zyl\\demos\\" + demo));

        ASSERT_THAT(fake::SettleGamePath(platform, launcher, gamePath), ElementsAre("menu"));
        ASSERT_EQ(launcher.GamePath(), gamePath);
    }

    // Somewhere else than the game folder, on another drive when there is one.
    void LeaveTheGameFolder() {
        const std::string programFolder = host.ProgramFolder();
        if (programFolder.size() > 1 && programFolder[1] == ':' &&
            programFolder[0] != temp.Path()[0]) {
            // The drive goes first: changing to a folder on another drive leaves the current drive
            // as it is.
            ASSERT_TRUE(host.ChangeDrive(programFolder[0]));
            ASSERT_TRUE(host.ChangeFolder(programFolder));
        } else {
            ASSERT_TRUE(host.ChangeFolder(temp.Path()));
        }
        ASSERT_NE(host.CurrentFolder() + "\\", gameFolder);
    }

    TempFolder temp;
    std::string gameFolder;
    std::string gamePath;
    os::HostOs host;
    fake::FakePlatform platform{host};
    Launcher launcher{platform, kWindowsPaths};
    // Last, so that it is destroyed first and the current folder is left before temp removes it.
    test::CurrentFolderKeeper keeper;
};

TEST_F(LaunchDemoTest, GameStartsInItsFolderWithTheDemo) {
    // The number picks the name's pattern too: 1 gives zyldm1, 9 gives zylmatch1.
    const std::pair<std::int16_t, std::string> demos[] = {{1, "zyldm1.dm2"}, {9, "zylmatch1.dm2"}};
    int run = 0;
    for (const auto& [index, demo] : demos) {
        SCOPED_TRACE(demo);
        const std::string recordFile = temp / ("record-" + std::to_string(++run) + ".bin");
        // The started program inherits this variable, so it must be set before LaunchDemo. A new
        // file for each round keeps the second from reading the first one's record.
        const test::EnvironmentSetting recordTo(L"VORNAK_RECORD_FILE", test::Wide(recordFile));
        LeaveTheGameFolder();
        platform.calls.clear();

        launcher.LaunchDemo(index);

        EXPECT_THAT(platform.messages, ElementsAre());
        EXPECT_THAT(platform.calls, ElementsAre(std::string("ChangeDrive ") + gamePath[0],
                                                "ChangeFolder " + gameFolder,
                                                "FirstMatch " + gameFolder + "zyl\\demos\\" + demo,
                                                "StartProcess " + gamePath +
                                                    " | +game | zyl | +demomap | " + demo + " @1"));
        const std::string folder = gameFolder.substr(0, gameFolder.size() - 1);
        EXPECT_EQ(host.CurrentFolder(), folder);

        // The game runs as a process of its own and may write its record after LaunchDemo has
        // returned.
        const auto record = test::WaitForRecord(recordFile);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->program, gamePath);
        EXPECT_EQ(record->folder, folder);
        EXPECT_EQ(record->windowStyle, "1");
        EXPECT_EQ(record->commandLine, "\"" + gamePath + "\" +game zyl +demomap " + demo);
        EXPECT_THAT(record->arguments, ElementsAre(gamePath, "+game", "zyl", "+demomap", demo));
    }
}

// Number 4 asks for zyldm4.dm2, which SetUp does not make.
TEST_F(LaunchDemoTest, MissingDemoIsNamedAndNothingStarts) {
    launcher.LaunchDemo(4);
    EXPECT_TRUE(platform.started.empty());
    EXPECT_THAT(platform.messages,
                ElementsAre("File not found : " + gameFolder + "zyl\\demos\\zyldm4.dm2"));
    // The folder was changed all the same, as for every picture.
    EXPECT_EQ(host.CurrentFolder() + "\\", gameFolder);
}

TEST_F(LaunchDemoTest, GameThatHasGoneIsReported) {
    ASSERT_TRUE(DeleteFileW(test::Wide(gamePath).c_str()));
    launcher.LaunchDemo(1);
    // The demo is still there, so the launcher gets as far as the start; the list counts the
    // attempt although it fails.
    EXPECT_EQ(platform.started.size(), 1u);
    EXPECT_THAT(platform.messages, ElementsAre("File not found : " + gamePath));
}

TEST_F(LaunchDemoTest, GameThatIsNoProgramIsReported) {
    // Overwrites the recorder's copy: the path still exists, so the start is refused rather than
    // not found, and the message differs.
    ASSERT_TRUE(test::MakeFile(gamePath, "not a program"));
    launcher.LaunchDemo(1);
    EXPECT_THAT(platform.messages, ElementsAre("Cannot start the game : " + gamePath));
}

} // namespace
} // namespace vornak

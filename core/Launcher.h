// SPDX-License-Identifier: MIT
#pragma once

#include "PathConventions.h"
#include "Platform.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vornak {

// Where the game's path is kept for the user.
inline constexpr std::string_view kSettingsApplication = "Vornak Menu";
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kGamePathKey = "Game Path";

// Index 1 to 9 of the menu's pictures, in order. The ninth breaks the numbering on purpose: it is
// the match recording, not a ninth deathmatch map.
inline constexpr std::array<std::string_view, 9> kDemoFiles = {
    "zyldm1.dm2", "zyldm2.dm2", "zyldm3.dm2", "zyldm4.dm2",    "zyldm5.dm2",
    "zyldm6.dm2", "zyldm7.dm2", "zyldm8.dm2", "zylmatch1.dm2",
};

// What the game needs to load the mod folder and play a demo; the demo's bare file name follows.
inline constexpr std::array<std::string_view, 3> kGameOptions = {"+game", "zyl", "+demomap"};

inline constexpr std::string_view kDemoMissingPrefix = "File not found : ";
inline constexpr std::string_view kGameMissingPrefix = "File not found : ";
inline constexpr std::string_view kGameRefusedPrefix = "Cannot start the game : ";
inline constexpr std::string_view kEntryMissingPrefix = "Cannot find the file : ";
inline constexpr std::string_view kSaveFailedPrefix = "Cannot save the setting : ";

#ifndef VORNAK_WEB_PAGE
#define VORNAK_WEB_PAGE "https://vornak-menu.example.org"
#endif
// The project's web page as the menu shows it, without a final "/".
inline constexpr std::string_view kWebPageAddress = VORNAK_WEB_PAGE;
// What the browser is handed: a constant of its own, never taken from the label's text.
inline constexpr std::string_view kWebPageCommandAddress = VORNAK_WEB_PAGE "/";
static_assert(!kWebPageAddress.empty() && kWebPageAddress.back() != '/',
              "VORNAK_WEB_PAGE is the page's address without a final /");

// The demo file of a picture index, or an empty view for an index outside 1 to 9.
std::string_view DemoFile(std::int16_t index);

// All of `gamePath` but its executable's name: the game folder with its trailing separator. A path
// shorter than that name leaves nothing.
std::string GameFolder(std::string_view gamePath, const PathConventions& paths);

// What the game is started as: its path, with a bare name (a file of the current folder, as the
// presence test found it) made explicit, so that the system never looks it up on its search path.
std::string GameProgram(std::string_view gamePath, const PathConventions& paths);

// `path` as it is found from `folder`: a relative path joined to the folder, an absolute one as it
// stands. The text is joined plainly, with nothing normalised. An empty path, and any path when the
// folder is not known, stay as they are; so does a Windows path relative to another drive's own
// current folder, which only the system knows.
std::string AbsoluteFrom(std::string_view path, std::string_view folder,
                         const PathConventions& paths);

// The locate-game dialog's rule for turning what the user typed into a path of the executable.
struct GameCandidate {
    std::string path;
    bool needsProbe; // false when the entry itself was taken as the executable
};
// True when the last characters of `entry` are the executable's name in any ASCII case.
bool EndsWithExecutableName(std::string_view entry, const PathConventions& paths);
// `entryIsPresent` is the file test of the entry itself, which the caller always makes.
GameCandidate CandidateForEntry(std::string_view entry, bool entryIsPresent,
                                const PathConventions& paths);

// The two windows that start-up can open; the user interface provides them.
class WindowOpener {
public:
    virtual ~WindowOpener() = default;
    virtual void OpenMenu() = 0;
    virtual void OpenFindExe() = 0;
};

// Settles where the game lies, keeps that in the user's setting, and starts the demos. Runs on the
// one user-interface thread.
class Launcher {
public:
    explicit Launcher(Platform platform, const PathConventions& paths = kNativePaths);

    // Before any window exists: fills GamePath from the program folder, the stored setting or the
    // default, stores it when the game is found, and opens the menu or, failing that, the
    // locate-game dialog.
    void StartUp(WindowOpener& windows);

    // True when an ordinary file matches `path` (which may end in a wildcard pattern).
    bool FileIsPresent(std::string path) const;

    // The dialog's OK: takes the entry as typed, and on success makes the found executable the
    // GamePath and stores it. On failure the user is told and false comes back. A relative entry
    // is taken from the folder the program was started in.
    bool AcceptGameLocation(const std::string& entry);

    // Checks the demo of a menu picture and starts the game playing it, or tells the user what is
    // missing. An index outside 1 to 9 only sets the demo folder and changes drive and folder.
    void LaunchDemo(std::int16_t index);

    // Opens the project's web page in the user's browser.
    void OpenWebPage();

    const std::string& GamePath() const { return gamePath_; }
    const std::string& DemoFolder() const { return demoFolder_; }
    const PathConventions& Paths() const { return paths_; }

private:
    void SaveGamePath();

    Platform platform_;
    const PathConventions& paths_;
    std::string gamePath_;
    std::string demoFolder_;
    // Where the program was started. The launcher changes the current folder for every game it
    // starts, so a relative path would mean another file after the first launch, and another at
    // the next start: every path is kept whole, made absolute from here.
    std::string startFolder_;
    bool saveFailureShown_ = false;
};

} // namespace vornak

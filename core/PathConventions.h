// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace vornak {

// The texts that differ between Windows and POSIX systems, held in one place. The rules that use
// them are the same on both.
struct PathConventions {
    char separator;                  // folder separator
    std::string_view executableName; // file name of the game's executable
    std::string_view defaultGamePath;
    std::string_view demoSubFolder; // below the game folder, ends with a separator
    std::string_view webOpener;     // opens a web address in the user's browser
    bool hasDrives;                 // paths begin with a drive letter
    // What the locate-game dialog asks, with an example of a game folder the user can type.
    std::string_view findExePrompt;
};

inline constexpr PathConventions kWindowsPaths{
    '\\',
    "quake2.exe",
    "c:\\quake2\\quake2.exe",
    "zyl\\demos\\",
    "explorer",
    true,
    "Cannot Find the Quake2 Executable. Please enter the path below (eg 'c:\\games\\quake2') :",
};

inline constexpr PathConventions kPosixPaths{
    '/',
    "quake2",
    "/usr/local/games/quake2/quake2",
    "zyl/demos/",
    "xdg-open",
    false,
    "Cannot Find the Quake2 Executable. Please enter the path below (eg '/usr/local/games/quake2') "
    ":",
};

#ifdef _WIN32
inline constexpr const PathConventions& kNativePaths = kWindowsPaths;
#else
inline constexpr const PathConventions& kNativePaths = kPosixPaths;
#endif

} // namespace vornak

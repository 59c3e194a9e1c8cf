// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace vornak {

// How a started program's first window appears.
enum class WindowStyle : int {
    NormalFocus = 1,   // normal window that takes the focus (the game)
    NormalNoFocus = 4, // normal window, focus unchanged (the web page)
};

// The pointer shown over every window of the program.
enum class PointerCode : int {
    WindowsOwn = 0, // each window's own pointer
    SizeAll = 5,    // four-headed arrow, while a drag is under way
};

enum class StartResult {
    Started,
    NotFound, // the program file does not exist (or no such name on the search path)
    Refused,  // it exists but the system would not start it
};

struct ScreenExtent {
    double width = 0;  // twips
    double height = 0; // twips
};

// What the launcher takes from the operating system itself: files, folders and process start.
// Texts are UTF-8. One implementation per system in os/, with no toolkit; tests use a recording
// fake, which can also pass these calls on to the real one.
class OsOperations {
public:
    virtual ~OsOperations() = default;

    // Name of the first ordinary file that matches `path`, whose last part may hold `*` and `?`;
    // empty when nothing matches or the path cannot be searched. Folders, hidden and system files
    // never match.
    virtual std::string FirstMatch(const std::string& path) = 0;
    // Full path of the running program's folder, without a trailing separator.
    virtual std::string ProgramFolder() = 0;
    // Full path of the process's current folder; empty when it cannot be read.
    virtual std::string CurrentFolder() = 0;

    // False when the drive does not exist or is not ready; the current drive is then unchanged.
    virtual bool ChangeDrive(char driveLetter) = 0;
    // Makes `folder` (which may end with a separator) the current folder of its drive; the current
    // drive stays. False when the folder cannot be entered.
    virtual bool ChangeFolder(const std::string& folder) = 0;

    // Starts `program` with `arguments` in the current folder and returns at once. A bare name is
    // looked up on the search path; any other text is used as the path of the program itself.
    virtual StartResult StartProcess(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     WindowStyle style) = 0;
};

// What the launcher and the windows' handlers take from the desktop: the user's setting, the
// message box, the screen, the pointer and the end of the program. Texts are UTF-8; sizes are
// twips. One implementation per toolkit (qt/, win32/); tests use a recording fake.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // The text stored for the current user under the three names, else `defaultValue`.
    virtual std::string ReadUserSetting(const std::string& application, const std::string& section,
                                        const std::string& key,
                                        const std::string& defaultValue) = 0;
    // Stores the value durably for the same user's later runs; false when it could not be stored
    // (the previously stored value is then left as it was).
    virtual bool WriteUserSetting(const std::string& application, const std::string& section,
                                  const std::string& key, const std::string& value) = 0;

    // Modal box with the text and an OK button alone, no icon, titled with the program's name.
    virtual void ShowMessage(const std::string& text) = 0;

    virtual ScreenExtent ScreenSize() = 0;
    virtual void SetScreenPointer(PointerCode code) = 0;
    // Closes every window and ends the program.
    virtual void EndProgram() = 0;
};

// Everything the launcher takes from its surroundings: the two halves, which need not come from
// the same place.
struct Platform {
    OsOperations& os;
    DesktopServices& desktop;
};

} // namespace vornak

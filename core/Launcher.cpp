// SPDX-License-Identifier: MIT
#include "Launcher.h"

#include <algorithm>

namespace vornak {

namespace {

std::string Joined(std::string_view a, std::string_view b) {
    std::string result;
    result.reserve(a.size() + b.size());
    result.append(a).append(b);
    return result;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Windows takes either slash between folders.
bool IsSeparator(char c, const PathConventions& paths) {
    return c == paths.separator || (paths.hasDrives && c == '/');
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

} // namespace

std::string_view DemoFile(std::int16_t index) {
    if (index < 1 || index > static_cast<std::int16_t>(kDemoFiles.size()))
        return {};
    return kDemoFiles[static_cast<std::size_t>(index - 1)];
}

std::string GameFolder(std::string_view gamePath, const PathConventions& paths) {
    const std::size_t nameLength = paths.executableName.size();
    return std::string(
        gamePath.substr(0, gamePath.size() > nameLength ? gamePath.size() - nameLength : 0));
}

bool EndsWithExecutableName(std::string_view entry, const PathConventions& paths) {
    const std::string_view name = paths.executableName;
    const std::string_view tail =
        entry.substr(entry.size() > name.size() ? entry.size() - name.size() : 0);
    return std::equal(tail.begin(), tail.end(), name.begin(), name.end(),
                      [](char typed, char wanted) { return AsciiLower(typed) == wanted; });
}

std::string GameProgram(std::string_view gamePath, const PathConventions& paths) {
    const bool bareName = gamePath.find(paths.separator) == std::string_view::npos &&
                          (!paths.hasDrives || gamePath.find(':') == std::string_view::npos);
    if (!bareName)
        return std::string(gamePath);
    std::string inCurrentFolder(".");
    inCurrentFolder += paths.separator;
    return inCurrentFolder.append(gamePath);
}

std::string AbsoluteFrom(std::string_view path, std::string_view folder,
                         const PathConventions& paths) {
    if (path.empty() || folder.empty())
        return std::string(path);
    if (!paths.hasDrives) {
        if (path.front() == paths.separator)
            return std::string(path);
    } else if (path.size() >= 2 && IsSeparator(path[0], paths) && IsSeparator(path[1], paths)) {
        return std::string(path); // a network share or a device
    } else if (HasDrive(path)) {
        if (path.size() >= 3 && IsSeparator(path[2], paths))
            return std::string(path);
        // "c:games" is relative to that drive's current folder, known here for the folder's own.
        if (!HasDrive(folder) || AsciiLower(folder[0]) != AsciiLower(path[0]))
            return std::string(path);
        path.remove_prefix(2);
    } else if (IsSeparator(path.front(), paths)) {
        // From the root of the folder's drive.
        return HasDrive(folder) ? Joined(folder.substr(0, 2), path) : std::string(path);
    }
    std::string joined(folder);
    if (!IsSeparator(joined.back(), paths))
        joined += paths.separator;
    return joined.append(path);
}

GameCandidate CandidateForEntry(std::string_view entry, bool entryIsPresent,
                                const PathConventions& paths) {
    if (entryIsPresent && EndsWithExecutableName(entry, paths))
        return {std::string(entry), false};
    // Taken for a folder, also when it ends in the executable's name but names no file.
    std::string path(entry);
    if (path.empty() || path.back() != paths.separator)
        path += paths.separator;
    path += paths.executableName;
    return {std::move(path), true};
}

Launcher::Launcher(Platform platform, const PathConventions& paths)
    : platform_(platform), paths_(paths) {}

void Launcher::StartUp(WindowOpener& windows) {
    startFolder_ = platform_.os.CurrentFolder();
    // Read first, even when the program folder wins below: the stored value is what the dialog
    // starts from when nothing is found.
    gamePath_ = AbsoluteFrom(platform_.desktop.ReadUserSetting(
                                 std::string(kSettingsApplication), std::string(kSettingsSection),
                                 std::string(kGamePathKey), std::string(paths_.defaultGamePath)),
                             startFolder_, paths_);

    std::string besideProgram = platform_.os.ProgramFolder();
    besideProgram += paths_.separator;
    besideProgram += paths_.executableName;

    if (FileIsPresent(besideProgram)) {
        gamePath_ = std::move(besideProgram);
    } else if (!FileIsPresent(gamePath_)) {
        // Nothing is written on this path: a stale setting stays until the dialog replaces it.
        windows.OpenFindExe();
        return;
    }
    SaveGamePath();
    windows.OpenMenu();
}

bool Launcher::FileIsPresent(std::string path) const {
    return !platform_.os.FirstMatch(path).empty();
}

bool Launcher::AcceptGameLocation(const std::string& entry) {
    const std::string typed = AbsoluteFrom(entry, startFolder_, paths_);
    // The entry's own file test always runs, also for an entry that plainly names a folder.
    const bool entryIsPresent = FileIsPresent(typed);
    GameCandidate candidate = CandidateForEntry(typed, entryIsPresent, paths_);
    // An empty entry leads to the executable in the root folder, on Windows of the current drive.
    candidate.path = AbsoluteFrom(candidate.path, startFolder_, paths_);
    if (candidate.needsProbe && !FileIsPresent(candidate.path)) {
        platform_.desktop.ShowMessage(Joined(kEntryMissingPrefix, entry));
        return false;
    }
    gamePath_ = std::move(candidate.path);
    SaveGamePath();
    return true;
}

void Launcher::LaunchDemo(std::int16_t index) {
    const std::string gameFolder = GameFolder(gamePath_, paths_);
    demoFolder_ = Joined(gameFolder, paths_.demoSubFolder);

    // The game looks for its files relative to the current folder, so it starts in its own. What
    // cannot be changed (no drive letter, a folder that has gone) is skipped: the presence test
    // below then tells the user what is missing.
    if (paths_.hasDrives && !gamePath_.empty() && IsDriveLetter(gamePath_.front()))
        platform_.os.ChangeDrive(gamePath_.front());
    platform_.os.ChangeFolder(gameFolder);

    const std::string_view demo = DemoFile(index);
    if (demo.empty())
        return;

    if (!FileIsPresent(Joined(demoFolder_, demo))) {
        platform_.desktop.ShowMessage(Joined(kDemoMissingPrefix, Joined(demoFolder_, demo)));
        return;
    }

    std::vector<std::string> arguments(kGameOptions.begin(), kGameOptions.end());
    arguments.emplace_back(demo);
    switch (platform_.os.StartProcess(GameProgram(gamePath_, paths_), arguments,
                                      WindowStyle::NormalFocus)) {
    case StartResult::Started:
        break;
    case StartResult::NotFound:
        platform_.desktop.ShowMessage(Joined(kGameMissingPrefix, gamePath_));
        break;
    case StartResult::Refused:
        platform_.desktop.ShowMessage(Joined(kGameRefusedPrefix, gamePath_));
        break;
    }
}

void Launcher::OpenWebPage() {
    platform_.os.StartProcess(std::string(paths_.webOpener), {std::string(kWebPageCommandAddress)},
                              WindowStyle::NormalNoFocus);
}

void Launcher::SaveGamePath() {
    if (platform_.desktop.WriteUserSetting(std::string(kSettingsApplication),
                                           std::string(kSettingsSection), std::string(kGamePathKey),
                                           gamePath_))
        return;
    // The run goes on with the path in memory; saying so more than once would only nag.
    if (!saveFailureShown_) {
        saveFailureShown_ = true;
        platform_.desktop.ShowMessage(Joined(kSaveFailedPrefix, gamePath_));
    }
}

} // namespace vornak

// SPDX-License-Identifier: MIT
// File-system and process operations on POSIX systems.

#include "HostOs.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vornak::os {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Length of the UTF-8 character that starts at `text[at]`; a stray byte counts as one character.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && IsContinuationByte(text[end]))
        ++end;
    return end - at;
}

// `*` matches any run of characters and `?` exactly one; everything else stands for itself, case
// included, as POSIX names are case-sensitive.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharacterLength(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Let the last star take one more character and try again from there.
            starN += CharacterLength(name, starN);
            n = starN;
            p = starP;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool IsHidden(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

bool IsOrdinaryFile(const struct stat& status) {
    return S_ISREG(status.st_mode);
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

} // namespace

std::string HostOs::FirstMatch(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return {};

    const std::size_t slash = path.rfind('/');
    const std::string_view pattern = slash == std::string::npos
                                         ? std::string_view(path)
                                         : std::string_view(path).substr(slash + 1);
    if (pattern.empty() || IsHidden(pattern))
        return {};

    if (pattern.find_first_of("*?") == std::string_view::npos) {
        // A plain name needs no scan of its folder: one status call, following links.
        struct stat status {};
        if (stat(path.c_str(), &status) != 0 || !IsOrdinaryFile(status))
            return {};
        return std::string(pattern);
    }

    const std::string folder = slash == std::string::npos
                                   ? std::string(".")
                                   : (slash == 0 ? std::string("/") : path.substr(0, slash));
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return {};
    const int folderFd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (IsHidden(name) || !WildcardMatch(pattern, name))
            continue;
        struct stat status {};
        if (fstatat(folderFd, entry->d_name, &status, 0) == 0 && IsOrdinaryFile(status))
            return std::string(name);
    }
    return {};
}

std::string HostOs::ProgramFolder() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0)
        return {};
    buffer.resize(static_cast<std::size_t>(length));
    // The program's own folder without a trailing separator: the root folder becomes empty.
    return buffer.substr(0, buffer.rfind('/'));
}

bool HostOs::ChangeDrive(char /*driveLetter*/) {
    // There are no drives: a POSIX file system has one root.
    return false;
}

bool HostOs::ChangeFolder(const std::string& folder) {
    if (folder.empty() || folder.find('\0') != std::string::npos)
        return false;
    return chdir(folder.c_str()) == 0;
}

std::string HostOs::CurrentFolder() {
    std::string buffer(PATH_MAX, '\0');
    if (getcwd(buffer.data(), buffer.size()) == nullptr)
        return {};
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The file that `program` names: a bare name is looked up on the search path, anything with a
// slash is taken as it is. Done before forking, where only the simplest calls are safe.
std::string Resolve(const std::string& program) {
    if (program.find('/') != std::string::npos)
        return program;
    const char* searchPath = std::getenv("PATH");
    std::string_view folders =
        searchPath && *searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (IsExecutableFile(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

StartResult ResultOf(int error) {
    return (error == ENOENT || error == ENOTDIR) ? StartResult::NotFound : StartResult::Refused;
}

void WriteError(int fd, int error) {
    while (write(fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

} // namespace

StartResult HostOs::StartProcess(const std::string& program,
                                 const std::vector<std::string>& arguments, WindowStyle /*style*/) {
    // The window style has no counterpart here: the window manager decides the game's focus.
    if (program.empty() || program.find('\0') != std::string::npos)
        return StartResult::NotFound;
    const std::string file = Resolve(program);
    if (file.empty())
        return StartResult::NotFound;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The exec's outcome comes back through a pipe that closes by itself when the exec succeeds.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return StartResult::Refused;

    // Started through a short-lived middle process, so that the game is nobody's child here and
    // leaves no zombie behind while the menu keeps running.
    const pid_t middle = fork();
    if (middle == 0) {
        const pid_t game = fork();
        if (game == 0) {
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            execve(file.c_str(), argv.data(), environ);
            WriteError(report[1], errno);
            _exit(127);
        }
        if (game < 0)
            WriteError(report[1], errno);
        _exit(0);
    }
    close(report[1]);
    if (middle < 0) {
        close(report[0]);
        return StartResult::Refused;
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }

    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return got == static_cast<ssize_t>(sizeof error) ? ResultOf(error) : StartResult::Started;
}

} // namespace vornak::os

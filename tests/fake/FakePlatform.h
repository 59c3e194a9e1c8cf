// SPDX-License-Identifier: MIT
#pragma once

// A platform for tests: files and settings live in memory, and every call that has an effect
// outside the program is recorded in order, so a test can compare the whole conversation. Given a
// real OsOperations, the files, folders and started programs are the system's instead, and those
// calls are still recorded.

#include "Platform.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vornak::fake {

struct StartedProcess {
    std::string program;
    std::vector<std::string> arguments;
    WindowStyle style;
    bool operator==(const StartedProcess&) const = default;
};

class FakePlatform : public OsOperations, public DesktopServices {
public:
    FakePlatform() = default;
    explicit FakePlatform(OsOperations& system) : system_(&system) {}

    // Both halves of the platform, for the launcher.
    operator Platform() { return {*this, *this}; }

    // Names compare as on Windows (any case) unless a test wants them exact.
    bool caseInsensitiveNames = true;
    std::set<std::string> files;
    std::map<std::string, std::string> settings; // "application|section|key" -> value
    std::string programFolder;
    std::string currentFolder; // empty: the folder cannot be read
    bool settingWritesFail = false;
    StartResult startResult = StartResult::Started;
    std::set<char> drives = {'c', 'C'};
    std::set<std::string> folders;
    ScreenExtent screen{1024 * 15.0, 768 * 15.0};

    // What happened, in order: "ChangeDrive c", "ChangeFolder c:\quake2\", "FirstMatch ...",
    // "ShowMessage ...", "StartProcess ...", "WriteUserSetting ...", "SetScreenPointer 5", ...
    std::vector<std::string> calls;
    std::vector<StartedProcess> started;
    std::vector<std::string> messages;
    int endProgramCalls = 0;
    PointerCode pointer = PointerCode::WindowsOwn;

    std::string ReadUserSetting(const std::string& application, const std::string& section,
                                const std::string& key, const std::string& defaultValue) override {
        calls.push_back("ReadUserSetting " + application + "|" + section + "|" + key);
        const auto found = settings.find(application + "|" + section + "|" + key);
        return found == settings.end() ? defaultValue : found->second;
    }
    bool WriteUserSetting(const std::string& application, const std::string& section,
                          const std::string& key, const std::string& value) override {
        calls.push_back("WriteUserSetting " + application + "|" + section + "|" + key + "=" +
                        value);
        if (settingWritesFail)
            return false;
        settings[application + "|" + section + "|" + key] = value;
        return true;
    }
    std::string FirstMatch(const std::string& path) override {
        calls.push_back("FirstMatch " + path);
        if (system_)
            return system_->FirstMatch(path);
        for (const std::string& file : files)
            if (SameName(file, path))
                return file.substr(LastSeparator(file) + 1);
        return {};
    }
    std::string ProgramFolder() override {
        return system_ ? system_->ProgramFolder() : programFolder;
    }
    std::string CurrentFolder() override {
        return system_ ? system_->CurrentFolder() : currentFolder;
    }
    StartResult StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                             WindowStyle style) override {
        std::string call = "StartProcess " + program;
        for (const std::string& argument : arguments)
            call += " | " + argument;
        calls.push_back(call + " @" + std::to_string(static_cast<int>(style)));
        started.push_back({program, arguments, style});
        return system_ ? system_->StartProcess(program, arguments, style) : startResult;
    }
    void ShowMessage(const std::string& text) override {
        calls.push_back("ShowMessage " + text);
        messages.push_back(text);
    }
    bool ChangeDrive(char driveLetter) override {
        calls.push_back(std::string("ChangeDrive ") + driveLetter);
        return system_ ? system_->ChangeDrive(driveLetter) : drives.count(driveLetter) > 0;
    }
    bool ChangeFolder(const std::string& folder) override {
        calls.push_back("ChangeFolder " + folder);
        if (system_)
            return system_->ChangeFolder(folder);
        return folders.empty() || folders.count(folder) > 0;
    }
    ScreenExtent ScreenSize() override { return screen; }
    void SetScreenPointer(PointerCode code) override {
        calls.push_back("SetScreenPointer " + std::to_string(static_cast<int>(code)));
        pointer = code;
    }
    void EndProgram() override {
        calls.push_back("EndProgram");
        ++endProgramCalls;
    }

    // The calls whose text starts with `prefix`, in order.
    std::vector<std::string> CallsOf(const std::string& prefix) const {
        std::vector<std::string> result;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(result),
                     [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
        return result;
    }

private:
    OsOperations* system_ = nullptr;

    static std::size_t LastSeparator(const std::string& path) {
        const std::size_t at = path.find_last_of("\\/");
        return at == std::string::npos ? static_cast<std::size_t>(-1) : at;
    }
    bool SameName(const std::string& a, const std::string& b) const {
        if (!caseInsensitiveNames)
            return a == b;
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) ==
                   std::tolower(static_cast<unsigned char>(y));
        });
    }
};

} // namespace vornak::fake

#pragma once

// The recording fake with the real file system and process start underneath: settings, messages
// and windows stay in memory, files, folders and started programs are the system's, and every
// call is still recorded.

#include "FakePlatform.h"
#include "OsOperations.h"

namespace vornak::fake {

class OsPlatform : public FakePlatform {
public:
    std::string FirstMatch(const std::string& path) override {
        FakePlatform::FirstMatch(path);
        return os::FirstMatch(path);
    }
    std::string ProgramFolder() override { return os::ProgramFolder(); }
    bool ChangeDrive(char driveLetter) override {
        FakePlatform::ChangeDrive(driveLetter);
        return os::ChangeDrive(driveLetter);
    }
    bool ChangeFolder(const std::string& folder) override {
        FakePlatform::ChangeFolder(folder);
        return os::ChangeFolder(folder);
    }
    StartResult StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                             WindowStyle style) override {
        FakePlatform::StartProcess(program, arguments, style);
        return os::StartProcess(program, arguments, style);
    }
};

} // namespace vornak::fake

#pragma once

// Small helpers shared by the benchmarks: a platform on the real file system and process start,
// medians, and a scratch folder.

#include "FakePlatform.h"
#include "OsOperations.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vornak::bench {

class OsPlatform : public fake::FakePlatform {
public:
    std::string FirstMatch(const std::string& path) override { return os::FirstMatch(path); }
    bool ChangeFolder(const std::string& folder) override { return os::ChangeFolder(folder); }
    StartResult StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                             WindowStyle style) override {
        return os::StartProcess(program, arguments, style);
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

inline double MedianMicroseconds(std::vector<std::chrono::nanoseconds> samples) {
    std::sort(samples.begin(), samples.end());
    return static_cast<double>(samples[samples.size() / 2].count()) / 1000.0;
}

inline std::filesystem::path ScratchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    return mkdtemp(pattern.data());
}

} // namespace vornak::bench

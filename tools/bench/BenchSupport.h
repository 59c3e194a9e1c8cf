// SPDX-License-Identifier: MIT
#pragma once

// Small helpers shared by the benchmarks: medians and a scratch folder. A benchmark on the real
// file system and process start runs the tests' recording fake over the system's own operations;
// it reads only what it measures of what the fake records.

#include "FakePlatform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vornak::bench {

inline double MedianMicroseconds(std::vector<std::chrono::nanoseconds> samples) {
    std::sort(samples.begin(), samples.end());
    return static_cast<double>(samples[samples.size() / 2].count()) / 1000.0;
}

inline std::filesystem::path ScratchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    return mkdtemp(pattern.data());
}

} // namespace vornak::bench

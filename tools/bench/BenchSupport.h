#pragma once

// Small helpers shared by the benchmarks: a platform on the real file system and process start,
// medians, and a scratch folder.

#include "OsPlatform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vornak::bench {

// Records every call as the tests' fake does; the benchmarks read only what they measure.
using fake::OsPlatform;

inline double MedianMicroseconds(std::vector<std::chrono::nanoseconds> samples) {
    std::sort(samples.begin(), samples.end());
    return static_cast<double>(samples[samples.size() / 2].count()) / 1000.0;
}

inline std::filesystem::path ScratchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    return mkdtemp(pattern.data());
}

} // namespace vornak::bench

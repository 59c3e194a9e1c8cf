// SPDX-License-Identifier: MIT
// How long the presence test takes in a folder of 10,000 files: for a plain path, which needs one
// status call, and for a pattern, which scans the folder.

#include "BenchSupport.h"
#include "HostOs.h"
#include "Launcher.h"

#include <cstdio>
#include <fstream>

using namespace vornak;

// Fills a scratch folder with small files, then times the same launcher call on four paths into it
// and prints each median beside the answer, so a probe that answers wrongly shows in the output.
int main() {
    const auto folder = bench::ScratchFolder("vornak-presence");
    constexpr int kFiles = 10000;
    // The unnamed stream closes at the end of the statement, so open files don't pile up over
    // demo0.dm2 to demo9999.dm2.
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(folder / ("demo" + std::to_string(i) + ".dm2")) << 'x';
    os::HostOs host;
    fake::FakePlatform platform(host);
    const Launcher launcher(platform, kPosixPaths);

    const struct {
        const char* what;
        std::string path;
    } probes[] = {
        {"plain path, present", (folder / "demo7777.dm2").string()},
        {"plain path, missing", (folder / "quake2").string()},
        {"pattern, matching one file", (folder / "demo77?7.dm2").string()},
        {"pattern, matching nothing", (folder / "quake?").string()},
    };
    // An odd count has one middle sample, the 101st of 201 in order.
    constexpr int kRuns = 201;
    for (const auto& probe : probes) {
        std::vector<std::chrono::nanoseconds> samples;
        bool answer = false;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            answer = launcher.FileIsPresent(probe.path);
            // The clock is read before push_back runs, so growing the vector is not timed.
            samples.push_back(std::chrono::steady_clock::now() - start);
        }
        std::printf("FileIsPresent, %-28s %-5s median %9.1f us over %d runs, %d files\n",
                    probe.what, answer ? "true" : "false", bench::MedianMicroseconds(samples),
                    kRuns, kFiles);
    }
    std::filesystem::remove_all(folder);
}

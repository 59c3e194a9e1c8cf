// SPDX-License-Identifier: MIT
// How long drawing the window's pictures takes at each scale, as a view that draws them at start-up
// would: the median of many runs of DrawWindowPictures, and where that time goes (the two button
// frames, the ten texts, the two marks).
//
//   build/tools/picgen/picgen_bench [RUNS]

#include "pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

namespace {

double MedianMilliseconds(int runs, const std::function<void()>& work) {
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto stop = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;
    std::printf("median of %d runs, ms\n", runs);
    std::printf("%6s %8s %8s %8s %8s %8s\n", "scale", "all", "frames", "texts", "marks", "pixels");
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        std::size_t pixels = 0;
        for (const auto& image : vornak::pictures::DrawWindowPictures(scale)) {
            pixels += image.pixels.size();
        }
        const double all =
            MedianMilliseconds(runs, [&] { vornak::pictures::DrawWindowPictures(scale); });
        // DrawWindowPictures in its parts: both frames in one pass, then the ten texts.
        const double frames =
            MedianMilliseconds(runs, [&] { vornak::pictures::DrawDemoButtonFrames(scale); });
        const auto blank = vornak::pictures::DrawDemoButtonFrames(scale);
        const double texts = MedianMilliseconds(runs, [&] {
            for (int i = 0; i < vornak::pictures::kPictureCount; ++i) {
                const auto picture = static_cast<vornak::pictures::Picture>(i);
                const std::string_view text = vornak::pictures::PictureText(picture);
                if (!text.empty()) {
                    vornak::pictures::DrawDemoButtonText(
                        blank[std::size_t(vornak::pictures::PictureSphere(picture))], text, scale);
                }
            }
        });
        const double marks = MedianMilliseconds(runs, [&] {
            vornak::pictures::DrawClose(scale);
            vornak::pictures::DrawMinimise(scale);
        });
        std::printf("%6.2f %8.2f %8.2f %8.2f %8.2f %8zu\n", scale, all, frames, texts, marks,
                    pixels);
    }
    return 0;
}

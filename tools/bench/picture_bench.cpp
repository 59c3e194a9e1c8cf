// SPDX-License-Identifier: MIT
// How long the Qt view takes to get the menu's twelve pictures for a screen of each scale, as it
// gets them: read from what the program holds (the 96-DPI bitmaps and the common scalings, packed),
// or drawn by the picture generator and unpacked into Qt's pixel format, then made pixmaps. The
// median of many runs, the first run of the process apart (caches, allocations), and where the
// time goes.
//
//   QT_QPA_PLATFORM=offscreen build/tools/bench/picture_bench [RUNS]

#include "WindowPictures.h"
#include "pictures.h"

#include <QGuiApplication>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(const std::function<void()>& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The first run, and the median of the runs after it.
struct Timing {
    double first = 0;
    double median = 0;
};

Timing Time(int runs, const std::function<void()>& work) {
    Timing timing;
    timing.first = Milliseconds(work);
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i)
        samples.push_back(Milliseconds(work));
    std::sort(samples.begin(), samples.end());
    timing.median = samples[samples.size() / 2];
    return timing;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;
    std::printf("ms, median of %d runs (the process's first run in brackets)\n", runs);
    std::printf("%6s %6s %16s %16s %16s %9s\n", "scale", "source", "to images", "of it drawing",
                "to pixmaps", "pixels");
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        // As the view does it: what the program holds for the scale, else a drawing.
        std::vector<QImage> images;
        Timing toImages = Time(runs, [&] { images = vornak::ui::HeldPictureImages(scale); });
        const bool held = !images.empty();
        if (!held)
            toImages = Time(runs, [&] { images = vornak::ui::DrawnPictureImages(scale); });
        const Timing drawing =
            held ? Timing{} : Time(runs, [&] { vornak::pictures::DrawWindowPictures(scale); });
        const Timing toPixmaps = Time(runs, [&] {
            for (const QImage& image : images)
                QPixmap::fromImage(image);
        });
        std::size_t pixels = 0;
        for (const QImage& image : images)
            pixels += std::size_t(image.width()) * std::size_t(image.height());
        std::printf("%6.2f %6s %7.2f (%6.2f) %7.2f (%6.2f) %7.3f (%6.3f) %9zu\n", scale,
                    held ? "held" : "drawn", toImages.median, toImages.first, drawing.median,
                    drawing.first, toPixmaps.median, toPixmaps.first, pixels);
    }
    return 0;
}

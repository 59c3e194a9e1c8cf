// SPDX-License-Identifier: MIT
// How long the menu takes from a pointer move to the window's new position being set, over 1,000
// moves of a left-button drag on the real window (offscreen), and whether the window ends exactly
// where the last move put the pointer.

#include "BenchSupport.h"
#include "FrmMain.h"
#include "Launcher.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <cstdio>

using namespace vornak;

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    fake::FakePlatform platform;
    Launcher launcher(platform, kPosixPaths);
    ui::FrmMain window(launcher, platform);
    window.ShowWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    window.GotFocus();
    window.move(400, 300);
    QWindow* handle = window.windowHandle();

    const QPoint press(10, 150);
    const QPoint start = window.pos();
    QTest::mousePress(handle, Qt::LeftButton, {}, press);
    constexpr int kMoves = 1000;
    std::vector<std::chrono::nanoseconds> samples;
    int misplaced = 0;
    QPoint target;
    for (int i = 1; i <= kMoves; ++i) {
        // A wandering path that crosses its own track, so a lost or merged move would show.
        const QPoint travel(static_cast<int>(std::lround(300 * std::sin(i / 37.0))),
                            static_cast<int>(std::lround(200 * std::cos(i / 23.0))) - 200);
        target = start + travel;
        const auto begin = std::chrono::steady_clock::now();
        QTest::mouseMove(handle, start + press + travel - window.pos());
        samples.push_back(std::chrono::steady_clock::now() - begin);
        if (window.pos() != target)
            ++misplaced;
    }
    // Released where the pointer last was: a release elsewhere would first move the window.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, press);
    std::printf("drag: median %.1f us from a pointer move to the new position, over %d moves\n",
                bench::MedianMicroseconds(samples), kMoves);
    std::printf("moves not where the pointer put the window: %d; final position %s the last "
                "move's target\n",
                misplaced, window.pos() == target ? "equals" : "DIFFERS FROM");
    return misplaced == 0 && window.pos() == target ? 0 : 1;
}

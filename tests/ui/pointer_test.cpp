// SPDX-License-Identifier: MIT
// The program-wide pointer of the Qt services, offscreen: one state, the four-headed arrow or each
// window's own, whatever order the presses and releases of a drag come in.

#include "FakeWindow.h"
#include "QtPlatform.h"
#include "WindowDrag.h"

#include <QApplication>
#include <QCursor>
#include <QTest>

#include <vector>

using namespace vornak;

namespace {

constexpr int kWindowsOwn = -1;
constexpr int kSizeAll = Qt::SizeAllCursor;

// The shape Qt shows over every window, or kWindowsOwn when each window shows its own.
int Overriding() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : kWindowsOwn;
}

// How many overrides are stacked, counted by taking them off; put back as they were.
int StackedOverrides() {
    std::vector<QCursor> taken;
    while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
        taken.push_back(*cursor);
        QGuiApplication::restoreOverrideCursor();
    }
    for (auto cursor = taken.rbegin(); cursor != taken.rend(); ++cursor)
        QGuiApplication::setOverrideCursor(*cursor);
    return static_cast<int>(taken.size());
}

} // namespace

class PointerTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void fourHeadedArrowUntilGivenUp() {
        QtPlatform platform;
        QCOMPARE(Overriding(), kWindowsOwn);
        platform.SetScreenPointer(PointerCode::SizeAll);
        QCOMPARE(Overriding(), kSizeAll);
        QCOMPARE(StackedOverrides(), 1);
        platform.SetScreenPointer(PointerCode::WindowsOwn);
        QCOMPARE(Overriding(), kWindowsOwn);
    }

    // However many presses come before the release, one release gives the pointer back; a
    // release with nothing pressed changes nothing.
    void oneStateNotAStack() {
        QtPlatform platform;
        fake::FakeWindow window;
        ui::WindowDrag drag(platform, window);
        for (int press = 0; press < 5; ++press)
            drag.MouseDown(ui::kLeftButton, 0, 0);
        QCOMPARE(Overriding(), kSizeAll);
        QCOMPARE(StackedOverrides(), 1);
        drag.MouseUp(ui::kLeftButton, 0, 0);
        QCOMPARE(Overriding(), kWindowsOwn);
        drag.MouseUp(ui::kLeftButton, 0, 0);
        QCOMPARE(Overriding(), kWindowsOwn);
        drag.MouseDown(ui::kLeftButton, 0, 0);
        QCOMPARE(Overriding(), kSizeAll);
        QCOMPARE(StackedOverrides(), 1);
    }

    // Each window's own pointer means no override at all, also one that something else set.
    void windowsOwnClearsEveryOverride() {
        QtPlatform platform;
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        platform.SetScreenPointer(PointerCode::SizeAll);
        QCOMPARE(Overriding(), kSizeAll);
        platform.SetScreenPointer(PointerCode::WindowsOwn);
        QCOMPARE(Overriding(), kWindowsOwn);
    }
};

QTEST_MAIN(PointerTest)
#include "pointer_test.moc"

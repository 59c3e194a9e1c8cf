#pragma once

#include "Launcher.h"
#include "Platform.h"

#include <QWidget>

#include <functional>

namespace vornak::ui {

// Asks where the game is when start-up cannot find it. (Stand-in until the dialog is built.)
class FrmFindExe final : public QWidget {
    Q_OBJECT
public:
    FrmFindExe(Launcher& launcher, Platform& platform, std::function<void()> openMenu,
               QWidget* parent = nullptr);
    void ShowWindow();

private:
    Launcher& launcher_;
    Platform& platform_;
    std::function<void()> openMenu_;
};

} // namespace vornak::ui

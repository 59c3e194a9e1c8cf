/*
 * Builds a titled tool window that stays hidden until ShowWindow is called.
 */
#include "FrmFindExe.h"

#include <utility>

namespace vornak::ui {

// The launcher and platform are held by reference, so both must outlive the window.
FrmFindExe::FrmFindExe(Launcher& launcher, Platform& platform, std::function<void()> openMenu,
                       QWidget* parent)
    : QWidget(parent, Qt::Tool), launcher_(launcher), platform_(platform),
      openMenu_(std::move(openMenu)) {
    setWindowTitle(QStringLiteral("Vornak Menu"));
}

void FrmFindExe::ShowWindow() {
    show();
}

} // namespace vornak::ui

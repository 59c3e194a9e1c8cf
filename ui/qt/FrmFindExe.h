// SPDX-License-Identifier: MIT
#pragma once

#include "FindExeHandlers.h"
#include "Launcher.h"
#include "Platform.h"
#include "WindowOperations.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vornak::ui {

// Asks where the game is when start-up cannot find it: the user types the game folder or the full
// path of the executable. A small fixed tool window with a close box alone; a view over the
// dialog's handlers.
class FrmFindExe final : public QDialog, public WindowOperations {
    Q_OBJECT
public:
    // `openMenu` runs once the entry has been accepted and this dialog hidden.
    FrmFindExe(Launcher& launcher, DesktopServices& desktop, std::function<void()> openMenu,
               QWidget* parent = nullptr);
    ~FrmFindExe() override;

    // Shows the dialog, running Load first when it has not been shown before.
    void ShowWindow();

    // The dialog's own handlers, as the window system would run them.
    void Load() { handlers_.Load(); }
    void OkClicked();
    void CancelClicked() { handlers_.CancelClick(); }

    // Outer geometry (frame included, as far as it is known) in twips.
    double Left() const override;
    double Top() const override;
    double Width() const override;
    double Height() const override;
    void SetLeft(double left) override;
    void SetTop(double top) override;
    // The dialog's size is fixed; these keep its client area as the layout gives it.
    void SetWidth(double) override {}
    void SetHeight(double) override {}
    void Move(double left, double top, double width, double height) override;
    void Minimise() override { showMinimized(); }
    void Show() override;
    void Hide() override { hide(); }

    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QLineEdit* txtPathName() const { return txtPathName_; }
    QLabel* lblLabel() const { return lblLabel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the outer corner of the window, frame included, at the point.
    void PlaceFrameAt(QPoint corner);

    FindExeHandlers handlers_;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QLineEdit* txtPathName_ = nullptr;
    QLabel* lblLabel_ = nullptr;
};

} // namespace vornak::ui

#pragma once

#include "Launcher.h"
#include "Platform.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vornak::ui {

// Asks where the game is when start-up cannot find it: the user types the game folder or the full
// path of the executable. A small fixed tool window with a close box alone.
class FrmFindExe final : public QDialog {
    Q_OBJECT
public:
    // `openMenu` runs once the entry has been accepted and this dialog hidden.
    FrmFindExe(Launcher& launcher, Platform& platform, std::function<void()> openMenu,
               QWidget* parent = nullptr);
    ~FrmFindExe() override;

    // Shows the dialog, running Load first when it has not been shown before.
    void ShowWindow();

    // The dialog's own handlers.
    void Load();
    void OkClicked();
    void CancelClicked();

    // Outer geometry (frame included, as far as it is known) in twips.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double left);
    void SetTop(double top);

    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QLineEdit* txtPathName() const { return txtPathName_; }
    QLabel* lblLabel() const { return lblLabel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts the outer corner of the window, frame included, at the point.
    void PlaceFrameAt(QPoint corner);

    Launcher& launcher_;
    Platform& platform_;
    std::function<void()> openMenu_;
    bool loaded_ = false;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QLineEdit* txtPathName_ = nullptr;
    QLabel* lblLabel_ = nullptr;
};

} // namespace vornak::ui

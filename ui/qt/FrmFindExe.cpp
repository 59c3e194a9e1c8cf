// SPDX-License-Identifier: MIT
#include "FrmFindExe.h"

#include "FindExeLayout.h"
#include "Fonts.h"
#include "QtFigures.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <climits>
#include <utility>

namespace vornak::ui {

namespace {

void Place(QWidget* control, const char* name, const TwipRect& rect) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(PixelRect(rect));
    control->setFont(MakeFont(kFindExeFont));
}

} // namespace

FrmFindExe::FrmFindExe(Launcher& launcher, DesktopServices& desktop, std::function<void()> openMenu,
                       QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      handlers_(launcher, desktop, *this, std::move(openMenu)) {
    setObjectName(QStringLiteral("frmFindExe"));
    setWindowTitle(ToQString(kCaption));
    // A null icon of its own, or the window would show the program's icon.
    setWindowIcon(QIcon());
    setFixedSize(kLogicalUnits.ToPixels(kFindExeClientWidth),
                 kLogicalUnits.ToPixels(kFindExeClientHeight));
    // Qt leaves tool windows out of "the last window closed", but this one is the only window
    // while it is open. Left out, its close box would leave the program running with no window,
    // and closing a "Cannot find the file" message would end the program under the user's hands.
    setAttribute(Qt::WA_QuitOnClose, true);

    cmdOK_ = new QPushButton(ToQString(kOkText), this);
    Place(cmdOK_, "cmdOK", kOkRect);
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &FrmFindExe::OkClicked);

    // Enter presses this one while it has the focus, and OK again once the focus moves on.
    cmdCancel_ = new QPushButton(ToQString(kCancelText), this);
    Place(cmdCancel_, "cmdCancel", kCancelRect);
    cmdCancel_->setAutoDefault(true);
    connect(cmdCancel_, &QPushButton::clicked, this, &FrmFindExe::CancelClicked);

    txtPathName_ = new QLineEdit(this);
    Place(txtPathName_, "txtPathName", kPathNameRect);
    // Qt's default of 32767 would cut a pasted entry short without a word.
    txtPathName_->setMaxLength(INT_MAX);
    txtPathName_->setEchoMode(QLineEdit::Normal);

    lblLabel_ = new QLabel(ToQString(launcher.Paths().findExePrompt), this);
    Place(lblLabel_, "lblLabel", kPromptRect);
    lblLabel_->setTextFormat(Qt::PlainText);
    lblLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblLabel_->setWordWrap(true);
    lblLabel_->setContentsMargins(0, 0, 0, 0);
    lblLabel_->setMargin(0);
    lblLabel_->setIndent(0);
    lblLabel_->setFocusPolicy(Qt::NoFocus);
    // The prompt names the entry to assistive technology: its name, and the label-for relation.
    lblLabel_->setBuddy(txtPathName_);

    setTabOrder(cmdOK_, cmdCancel_);
    setTabOrder(cmdCancel_, txtPathName_);
    cmdOK_->setFocus();

    // The frame is known once a native window exists where the system draws it itself (Windows,
    // and Qt's own offscreen platform), so Load centres the outer size there; an X11 window manager
    // frames the window only when it is mapped, and until then the outer size is the client size.
    create();
}

FrmFindExe::~FrmFindExe() = default;

void FrmFindExe::ShowWindow() {
    handlers_.Show();
}

void FrmFindExe::Show() {
    show();
    // Start-up shows it on its own: the keyboard has to reach it without a click first.
    activateWindow();
}

void FrmFindExe::OkClicked() {
    handlers_.OkClick(txtPathName_->text().toStdString());
}

double FrmFindExe::Left() const {
    return kLogicalUnits.ToTwips(frameGeometry().x());
}
double FrmFindExe::Top() const {
    return kLogicalUnits.ToTwips(frameGeometry().y());
}
double FrmFindExe::Width() const {
    return kLogicalUnits.ToTwips(frameGeometry().width());
}
double FrmFindExe::Height() const {
    return kLogicalUnits.ToTwips(frameGeometry().height());
}

void FrmFindExe::SetLeft(double left) {
    PlaceFrameAt({kLogicalUnits.ToPixels(left), pos().y()});
}
void FrmFindExe::SetTop(double top) {
    PlaceFrameAt({pos().x(), kLogicalUnits.ToPixels(top)});
}

void FrmFindExe::Move(double left, double top, double, double) {
    PlaceFrameAt({kLogicalUnits.ToPixels(left), kLogicalUnits.ToPixels(top)});
}

void FrmFindExe::PlaceFrameAt(QPoint corner) {
    move(corner);
    // Once the native window exists, move() places the client area wherever the frame is not known
    // yet, and an X11 window manager would then put its frame above and left of the figures. The
    // frame position keeps the corner there; where the frame is known the two agree.
    if (QWindow* window = windowHandle())
        window->setFramePosition(corner);
}

void FrmFindExe::keyPressEvent(QKeyEvent* event) {
    // No button is the cancel button: Esc does nothing, where a dialog would close on it. The
    // close box goes through closeEvent and still works.
    if (event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vornak::ui

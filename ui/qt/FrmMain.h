// SPDX-License-Identifier: MIT
#pragma once

#include "Launcher.h"
#include "MenuHandlers.h"
#include "MenuLayout.h"
#include "Picture.h"
#include "Platform.h"
#include "WindowOperations.h"

#include <QAccessible>
#include <QLabel>
#include <QWidget>

#include <array>
#include <chrono>

namespace vornak::ui {

class DragLabel;

// The menu: a narrow, borderless black window with the nine demo pictures. A view only: it builds
// its controls from the layout's table and hands every event to the menu's handlers.
class FrmMain final : public QWidget,
                      public WindowOperations,
                      private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    FrmMain(Launcher& launcher, DesktopServices& desktop, QWidget* parent = nullptr);
    ~FrmMain() override;

    // Shows the window, running Load first when it has not been shown before.
    void ShowWindow();

    // The window's own handlers, as the window system would run them.
    void Load() { handlers_.Load(); }
    void GotFocus() { handlers_.GotFocus(); }

    // Outer geometry in twips.
    double Left() const override;
    double Top() const override;
    double Width() const override;
    double Height() const override;
    void Move(double left, double top, double width, double height) override;
    void SetLeft(double left) override;
    void SetTop(double top) override;
    void SetWidth(double width) override;
    void SetHeight(double height) override;
    void Minimise() override;
    void Show() override;
    void Hide() override;

    // How long the first drawing waits for the first focus (50 ms unless set before the show).
    void SetFirstFocusWait(std::chrono::milliseconds wait) { firstFocusWait_ = wait; }

    Picture* imgClose() const { return PictureAt(MenuPlace("imgClose")); }
    Picture* imgMinimise() const { return PictureAt(MenuPlace("imgMinimise")); }
    Picture* imgExit() const { return PictureAt(MenuPlace("imgExit")); }
    Picture* imgJump(int index) const {
        return PictureAt(MenuPlace("imgJump", static_cast<std::int16_t>(index)));
    }
    QLabel* lblKvURL() const { return LabelAt(MenuPlace("lblKvURL")); }
    QLabel* lblTitle() const { return LabelAt(MenuPlace("lblTitle")); }
    const WindowDrag& Drag() const { return handlers_.Drag(); }

protected:
    bool event(QEvent* event) override;
    // The keys pressed on the controls: the first shows the focus mark, Up and Down move among the
    // demo pictures.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class DragLabel;
    QWidget* Build(const MenuControl& control);
    Picture* PictureAt(std::size_t place) const;
    QLabel* LabelAt(std::size_t place) const;
    // Where the platform will not let a program place its own window, the drag is handed over.
    bool HandToWindowSystem(QMouseEvent* event);
    // From the first show until the first focus, or firstFocusWait_ at most, nothing is drawn.
    void HoldFirstDrawing();
    void ReleaseDrawing();
    void KeyboardUsed();
    // Assistive technology that comes after the window took the focus is told where the focus is.
    void accessibilityActiveChanged(bool active) override;
    // Every change of size goes through here, with minimum and maximum set to the new size.
    void ResizeFixed(int width, int height);
    void Press(QWidget* element, QMouseEvent* event);
    void MoveTo(QWidget* element, QMouseEvent* event);
    void Release(QWidget* element, QMouseEvent* event);

    MenuHandlers handlers_;
    std::chrono::milliseconds firstFocusWait_{50};
    // In the table's order, front first.
    std::array<QWidget*, kMenuControls.size()> controls_{};
};

// Button state of a press or release (the button concerned) and of a move (those held).
std::int16_t PressedButton(Qt::MouseButton button);
std::int16_t HeldButtons(Qt::MouseButtons buttons);

} // namespace vornak::ui

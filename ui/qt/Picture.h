// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QPainter;

namespace vornak::ui {

// True when `widget` has the focus and its window shows focus marks: from the first key pressed in
// the window on, as a window system hides focus cues until the keyboard is used.
bool ShowsFocusMark(const QWidget* widget);
// The mark of the focused control: a dotted line round `box`, which lies inside the control.
void DrawFocusMark(QPainter& painter, const QRect& box);
// For the focus coming or going: draws the control again only where its window shows focus
// marks, so that the focus given at the window's first activation costs no second drawing.
void UpdateFocusMark(QWidget* widget);

// The keys of a push button: Enter clicks at once, Space once it is released where it was pressed;
// a key held down clicks once, not at each repeat. Each returns true when the key was one of them.
class ButtonKeys {
public:
    bool Pressed(QKeyEvent* event, const std::function<void()>& click);
    bool Released(QKeyEvent* event, const std::function<void()>& click);
    // The focus has gone: a Space pressed before clicks nothing when it is released.
    void Left() { spacePressed_ = false; }

private:
    bool spacePressed_ = false;
};

// What a picture shows on a screen of each device-pixel ratio, and its size in logical pixels, the
// same at every ratio.
struct PictureSource {
    QSize size;
    std::function<QPixmap(qreal ratio)> pixmapFor;
};

// A picture shown at its own size, neither stretched nor framed: each device pixel of the screen
// it is on is a pixel of the picture drawn for that screen. It emits clicked() as a button does: a
// left press and its release both on the picture, or Enter or Space while it has the focus. Its
// look never changes with the pointer; the focus mark is drawn over it. To assistive technology it
// is a button with the picture's name, which can be pressed.
class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(PictureSource source, const QString& accessibleName, QWidget* parent);

    QSize sizeHint() const override { return source_.size; }
    // Where the focus mark goes, in the picture's own pixels; none when empty.
    void SetFocusMark(const QRect& box) { focusMark_ = box; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PaintFocusMark(QPainter& painter) const;

    // The pixmap for the ratio the picture is painted at, taken from the source when the ratio is
    // not the one it was taken for: the first paint, and after a move to a screen of another ratio.
    void TakePixmapFor(qreal ratio);

    PictureSource source_;
    qreal pixmapRatio_ = 0;
    QPixmap pixmap_;
    QRect focusMark_;
    bool pressed_ = false;
    ButtonKeys keys_;
};

} // namespace vornak::ui

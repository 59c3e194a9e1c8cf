// SPDX-License-Identifier: MIT
#include "Picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <utility>

namespace vornak::ui {

namespace {

// A screen reader announces the picture as a button ("Q2DM3, button") and can press it, which
// clicks it exactly as the mouse does. The press returns first and the click follows from the
// event loop: a message box that the click opens must not hold the caller's answer.
class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(Picture* picture)
        : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(action);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // A minimised window keeps its controls "visible" to Qt; nothing of it is on the screen.
        if (widget()->window()->isMinimized())
            state.offscreen = true;
        return state;
    }
};

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (auto* picture = qobject_cast<Picture*>(object))
        return new PictureAccessible(picture);
    return nullptr;
}

} // namespace

bool ShowsFocusMark(const QWidget* widget) {
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void DrawFocusMark(QPainter& painter, const QRect& box) {
    // Every other pixel, light on the black around the pictures, as a window system's focus
    // rectangle is drawn.
    QPen pen(QColor(255, 255, 255), 0, Qt::CustomDashLine);
    pen.setDashPattern({1, 1});
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.restore();
}

void UpdateFocusMark(QWidget* widget) {
    if (widget->window()->testAttribute(Qt::WA_KeyboardFocusChange))
        widget->update();
}

Picture::Picture(PictureSource source, const QString& accessibleName, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    static const bool factoryInstalled = (QAccessible::installFactory(AccessibleFor), true);
    (void)factoryInstalled;
    setAccessibleName(accessibleName);
    setFixedSize(source_.size);
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TakePixmapFor(painter.device()->devicePixelRatioF());
    painter.drawPixmap(0, 0, pixmap_);
    PaintFocusMark(painter);
}

void Picture::PaintFocusMark(QPainter& painter) const {
    if (!focusMark_.isEmpty() && ShowsFocusMark(this))
        DrawFocusMark(painter, focusMark_);
}

// `ratio` is the one the painter paints at, so that the pixmap's ratio is exactly it and each of
// its pixels lands on one device pixel.
void Picture::TakePixmapFor(qreal ratio) {
    if (ratio == pixmapRatio_ || !source_.pixmapFor)
        return;
    pixmap_ = source_.pixmapFor(ratio);
    pixmapRatio_ = ratio;
}

void Picture::mousePressEvent(QMouseEvent* event) {
    // Taking the press keeps it from the window below, so a picture never starts a drag.
    event->accept();
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void Picture::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click is no press of its own: the first press and its release
    // were the click, and a double-click starts the game once.
    event->accept();
}

void Picture::mouseMoveEvent(QMouseEvent* event) {
    // Moves after a press here belong to the picture, which has no use for them; passed on, they
    // would reach the window and drag it.
    event->accept();
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

bool ButtonKeys::Pressed(QKeyEvent* event, const std::function<void()>& click) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return false;
    event->accept();
    if (event->isAutoRepeat())
        return true;
    if (key == Qt::Key_Space)
        spacePressed_ = true;
    else
        click();
    return true;
}

bool ButtonKeys::Released(QKeyEvent* event, const std::function<void()>& click) {
    if (event->key() != Qt::Key_Space)
        return false;
    event->accept();
    if (!event->isAutoRepeat() && std::exchange(spacePressed_, false))
        click();
    return true;
}

void Picture::keyPressEvent(QKeyEvent* event) {
    if (!keys_.Pressed(event, [this] { emit clicked(); }))
        QWidget::keyPressEvent(event);
}

void Picture::keyReleaseEvent(QKeyEvent* event) {
    if (!keys_.Released(event, [this] { emit clicked(); }))
        QWidget::keyReleaseEvent(event);
}

void Picture::focusInEvent(QFocusEvent*) {
    UpdateFocusMark(this);
}

void Picture::focusOutEvent(QFocusEvent*) {
    keys_.Left();
    UpdateFocusMark(this);
}

} // namespace vornak::ui

#include "Picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace vornak::ui {

Picture::Picture(const QPixmap& pixmap, const QString& accessibleName, QWidget* parent)
    : QWidget(parent), pixmap_(pixmap) {
    setAccessibleName(accessibleName);
    setFixedSize(pixmap_.size());
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
}

void Picture::mousePressEvent(QMouseEvent* event) {
    // Taking the press keeps it from the window below, so a picture never starts a drag.
    event->accept();
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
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

} // namespace vornak::ui

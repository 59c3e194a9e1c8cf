#include "Picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace vornak::ui {

namespace {

// A screen reader announces the picture as a button ("Q2DM3, button") and can press it, which
// clicks it exactly as the mouse does.
class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(Picture* picture)
        : QAccessibleWidget(picture, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction())
            emit static_cast<Picture*>(widget())->clicked();
    }
};

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (auto* picture = qobject_cast<Picture*>(object))
        return new PictureAccessible(picture);
    return nullptr;
}

} // namespace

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

} // namespace vornak::ui

#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace vornak::ui {

// What a picture shows on a screen of each device-pixel ratio, and its size in logical pixels, the
// same at every ratio.
struct PictureSource {
    QSize size;
    std::function<QPixmap(qreal ratio)> pixmapFor;
};

// A picture shown at its own size, neither stretched nor framed: each device pixel of the screen
// it is on is a pixel of the picture drawn for that screen. It emits clicked() as a button does: a
// left press and its release both on the picture. Its look never changes with the pointer.
// To assistive technology it is a button with the picture's name, which can be pressed.
class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(PictureSource source, const QString& accessibleName, QWidget* parent);

    QSize sizeHint() const override { return source_.size; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The pixmap for the ratio the picture is painted at, taken from the source when the ratio is
    // not the one it was taken for: the first paint, and after a move to a screen of another ratio.
    void TakePixmapFor(qreal ratio);

    PictureSource source_;
    qreal pixmapRatio_ = 0;
    QPixmap pixmap_;
    bool pressed_ = false;
};

} // namespace vornak::ui

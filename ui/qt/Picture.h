#pragma once

#include <QPixmap>
#include <QWidget>

namespace vornak::ui {

// A picture shown at its own size, neither stretched nor framed. It emits clicked() as a button
// does: a left press and its release both on the picture. Its look never changes with the pointer.
// To assistive technology it is a button with the picture's name, which can be pressed.
class Picture : public QWidget {
    Q_OBJECT
public:
    Picture(const QPixmap& pixmap, const QString& accessibleName, QWidget* parent);

    QSize sizeHint() const override { return pixmap_.size(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap pixmap_;
    bool pressed_ = false;
};

} // namespace vornak::ui

#include "FrmMain.h"

#include "Fonts.h"
#include "QtFigures.h"
#include "WindowPictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace vornak::ui {

namespace {

QColor ToColor(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QPoint TopLeftOf(const TwipRect& rect) {
    return {kLogicalUnits.ToPixels(rect.left), kLogicalUnits.ToPixels(rect.top)};
}

// The picture of a control: its logical size from the table, its pixels drawn for the screen it
// is painted on.
PictureSource PictureOf(const MenuControl& control) {
    return {PixelRect(control.rect).size(),
            [&control](qreal ratio) { return MenuPixmap(control, ratio); }};
}

// The name a control goes by, for whoever inspects the window: the control array's index follows
// the array's name.
QString ObjectName(const MenuControl& control) {
    QString name = ToQString(control.name);
    if (control.index != 0)
        name += QString::number(control.index);
    return name;
}

// A transparent, borderless label whose text starts at its top-left corner and wraps inside it.
void StyleLabel(QLabel* label, const MenuControl& control) {
    label->setGeometry(PixelRect(control.rect));
    label->setFont(MakeFont(control.font));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToColor(control.colour));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAutoFillBackground(false);
    label->setContentsMargins(0, 0, 0, 0);
    label->setIndent(0);
    label->setMargin(0);
}

// The web link: a click (press and release on it) starts the page command; a press on it never
// reaches the window, so it drags nothing.
class LinkLabel final : public QLabel {
public:
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        pressed_ = event->button() == Qt::LeftButton;
    }
    // The second press of a double-click opens nothing: the page opens once.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        const bool click = pressed_ && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        pressed_ = false;
        if (click)
            onClick_();
    }

private:
    std::function<void()> onClick_;
    bool pressed_ = false;
};

} // namespace

// The title line drags the window exactly as its background does, measured from its own corner.
class DragLabel final : public QLabel {
public:
    DragLabel(const QString& text, FrmMain* window) : QLabel(text, window), window_(window) {}

protected:
    void mousePressEvent(QMouseEvent* event) override { window_->Press(this, event); }
    // A double-click's second press is a double-click, which has no handler: the drag anchor and
    // the pointer stay as the first press left them.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { window_->MoveTo(this, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { window_->Release(this, event); }

private:
    FrmMain* window_;
};

std::int16_t PressedButton(Qt::MouseButton button) {
    // A button the menu knows nothing of counts as none.
    return ButtonState(button == Qt::LeftButton, button == Qt::RightButton,
                       button == Qt::MiddleButton);
}

std::int16_t HeldButtons(Qt::MouseButtons buttons) {
    return ButtonState(buttons.testFlag(Qt::LeftButton), buttons.testFlag(Qt::RightButton),
                       buttons.testFlag(Qt::MiddleButton));
}

namespace {

// X and Y in twips from the element's top-left corner, taken from the pointer's place on the
// screen and the element's place as last set, so that a move request the window system has not
// carried out yet cannot make the window jump.
QPointF TwipsFromCorner(QWidget* element, QMouseEvent* event) {
    const QPointF local = event->globalPosition() - QPointF(element->mapToGlobal(QPoint(0, 0)));
    return {kLogicalUnits.ToTwips(local.x()), kLogicalUnits.ToTwips(local.y())};
}

} // namespace

FrmMain::FrmMain(Launcher& launcher, DesktopServices& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), handlers_(launcher, desktop, *this) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ToQString(kCaption));
    setWindowIcon(ProgramIcon());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToColor(kBackground));
    palette.setColor(QPalette::WindowText, ToColor(kForeground));
    setPalette(palette);
    setAutoFillBackground(true);
    ResizeFixed(kLogicalUnits.ToPixels(kCreatedWidth), kLogicalUnits.ToPixels(kCreatedHeight));

    // Built from the back to the front: a later child is drawn over an earlier one and gets the
    // mouse where they overlap.
    for (std::size_t place = kMenuControls.size(); place-- > 0;)
        controls_[place] = Build(kMenuControls[place]);

    // Nothing in the window takes the keyboard: it is used with the mouse alone.
    setFocusPolicy(Qt::NoFocus);
}

FrmMain::~FrmMain() = default;

QWidget* FrmMain::Build(const MenuControl& control) {
    QWidget* widget = nullptr;
    const auto click = [this, &control] { handlers_.Click(control); };
    if (control.kind == ControlKind::Picture) {
        auto* picture = new Picture(PictureOf(control), ToQString(control.text), this);
        picture->move(TopLeftOf(control.rect));
        connect(picture, &Picture::clicked, this, click);
        widget = picture;
    } else {
        QLabel* label = control.drags
                            ? static_cast<QLabel*>(new DragLabel(ToQString(control.text), this))
                            : new LinkLabel(ToQString(control.text), this, click);
        StyleLabel(label, control);
        widget = label;
    }
    widget->setObjectName(ObjectName(control));
    return widget;
}

Picture* FrmMain::PictureAt(std::size_t place) const {
    return static_cast<Picture*>(controls_.at(place));
}

QLabel* FrmMain::LabelAt(std::size_t place) const {
    return static_cast<QLabel*>(controls_.at(place));
}

void FrmMain::ShowWindow() {
    if (!handlers_.Loaded())
        HoldFirstDrawing();
    handlers_.Show();
}

void FrmMain::Show() {
    show();
    // Shown windows take the focus, which is when the size is held.
    activateWindow();
}

// A shown window gets the focus, and its first focus shrinks it. Drawn at once, it would be drawn
// twice within a millisecond, at its creation size and at the size it keeps; so the first drawing
// waits for the first focus, as painting waits for the focus events in the windowing layer the
// menu is written for. It waits at most firstFocusWait_, since a window system may withhold the
// focus, and not at all under Wayland, where a compositor focuses only a window that has drawn.
void FrmMain::HoldFirstDrawing() {
    if (OnWayland())
        return;
    setUpdatesEnabled(false);
    QTimer::singleShot(firstFocusWait_, this, &FrmMain::ReleaseDrawing);
}

void FrmMain::ReleaseDrawing() {
    // Once drawing is on, this does nothing.
    setUpdatesEnabled(true);
}

void FrmMain::Hide() {
    hide();
}

void FrmMain::Minimise() {
    showMinimized();
}

double FrmMain::Left() const {
    return kLogicalUnits.ToTwips(frameGeometry().x());
}
double FrmMain::Top() const {
    return kLogicalUnits.ToTwips(frameGeometry().y());
}
double FrmMain::Width() const {
    return kLogicalUnits.ToTwips(frameGeometry().width());
}
double FrmMain::Height() const {
    return kLogicalUnits.ToTwips(frameGeometry().height());
}

void FrmMain::Move(double left, double top, double width, double height) {
    const int pixelWidth = kLogicalUnits.ToPixels(width);
    const int pixelHeight = kLogicalUnits.ToPixels(height);
    // setGeometry resizes as well: the limits alone are set here, not the size twice.
    setFixedSize(pixelWidth, pixelHeight);
    setGeometry(kLogicalUnits.ToPixels(left), kLogicalUnits.ToPixels(top), pixelWidth, pixelHeight);
}

void FrmMain::SetLeft(double left) {
    move(kLogicalUnits.ToPixels(left), pos().y());
}
void FrmMain::SetTop(double top) {
    move(pos().x(), kLogicalUnits.ToPixels(top));
}
void FrmMain::SetWidth(double width) {
    ResizeFixed(kLogicalUnits.ToPixels(width), size().height());
}
void FrmMain::SetHeight(double height) {
    ResizeFixed(size().width(), kLogicalUnits.ToPixels(height));
}

void FrmMain::ResizeFixed(int width, int height) {
    // Minimum and maximum both, so that the window system knows the size is the program's alone:
    // an X11 window manager then offers no resize, maximise or full screen, and a tiling Wayland
    // compositor floats the window instead of stretching it over the screen. setFixedSize alone
    // would not resize a window that the window system has resized while the limits stood.
    setFixedSize(width, height);
    resize(width, height);
}

bool FrmMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        GotFocus();
        // After the size is held, so that the first drawing is at that size.
        ReleaseDrawing();
    }
    return QWidget::event(event);
}

void FrmMain::mousePressEvent(QMouseEvent* event) {
    Press(this, event);
}
void FrmMain::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click's second press is a double-click, which has no handler here.
    event->accept();
}
void FrmMain::mouseMoveEvent(QMouseEvent* event) {
    MoveTo(this, event);
}
void FrmMain::mouseReleaseEvent(QMouseEvent* event) {
    Release(this, event);
}

bool FrmMain::HandToWindowSystem(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton || !OnWayland())
        return false;
    return windowHandle() && windowHandle()->startSystemMove();
}

void FrmMain::Press(QWidget* element, QMouseEvent* event) {
    event->accept();
    const QPointF at = TwipsFromCorner(element, event);
    const float x = static_cast<float>(at.x());
    const float y = static_cast<float>(at.y());
    handlers_.Drag().MouseDown(PressedButton(event->button()), x, y);
    // The window system then moves the window itself and keeps the release to itself, so the
    // pointer goes back at once rather than staying the four-headed arrow.
    if (HandToWindowSystem(event))
        handlers_.Drag().MouseUp(kLeftButton, x, y);
}

void FrmMain::MoveTo(QWidget* element, QMouseEvent* event) {
    event->accept();
    const QPointF at = TwipsFromCorner(element, event);
    handlers_.Drag().MouseMove(HeldButtons(event->buttons()), static_cast<float>(at.x()),
                               static_cast<float>(at.y()));
}

void FrmMain::Release(QWidget* element, QMouseEvent* event) {
    event->accept();
    const QPointF at = TwipsFromCorner(element, event);
    handlers_.Drag().MouseUp(PressedButton(event->button()), static_cast<float>(at.x()),
                             static_cast<float>(at.y()));
}

} // namespace vornak::ui

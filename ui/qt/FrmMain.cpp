// SPDX-License-Identifier: MIT
#include "FrmMain.h"

#include "Fonts.h"
#include "QtFigures.h"
#include "WindowPictures.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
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

// The web link: a click (press and release on it), or Enter or Space while it has the focus,
// starts the page command; a press on it never reaches the window, so it drags nothing.
class LinkLabel final : public QLabel {
    // A class of its own to assistive technology, which looks interfaces up by class name.
    Q_OBJECT
public:
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick)) {}

    void Click() { onClick_(); }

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
    // As the pictures: the keys of a push button.
    void keyPressEvent(QKeyEvent* event) override {
        if (!keys_.Pressed(event, onClick_))
            QLabel::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!keys_.Released(event, onClick_))
            QLabel::keyReleaseEvent(event);
    }
    // Its text takes no part in the focus: only the mark, where it shows, is drawn again.
    void focusInEvent(QFocusEvent*) override { UpdateFocusMark(this); }
    void focusOutEvent(QFocusEvent*) override {
        keys_.Left();
        UpdateFocusMark(this);
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!ShowsFocusMark(this))
            return;
        // Round the text as it is laid out, one pixel clear of it where the label has room.
        const QRect text = fontMetrics().boundingRect(
            contentsRect(), int(alignment()) | Qt::TextWordWrap, this->text());
        QPainter painter(this);
        DrawFocusMark(painter, text.adjusted(0, 0, 2, 1) & rect());
    }

private:
    std::function<void()> onClick_;
    bool pressed_ = false;
    ButtonKeys keys_;
};

// Whether a widget lies in a minimised window, where nothing of it is on the screen although Qt
// still counts it visible.
void MarkMinimised(const QWidget* widget, QAccessible::State& state) {
    if (widget->window()->isMinimized())
        state.offscreen = true;
}

// The menu to assistive technology: a window, named by its caption.
class MenuAccessible final : public QAccessibleWidget {
public:
    explicit MenuAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        MarkMinimised(widget(), state);
        return state;
    }
};

// The link to assistive technology: a link named by its address, which can be followed. As the
// pictures' press, the action returns before the page command starts.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override {
        auto* link = static_cast<LinkLabel*>(widget());
        if (action == setFocusAction())
            link->setFocus(Qt::OtherFocusReason);
        else if (action == pressAction())
            QMetaObject::invokeMethod(
                link, [link] { link->Click(); }, Qt::QueuedConnection);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Tab reaches it, though it has no focus policy of its own.
        state.focusable = true;
        state.linked = true;
        MarkMinimised(widget(), state);
        return state;
    }
};

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (auto* menu = qobject_cast<FrmMain*>(object))
        return new MenuAccessible(menu);
    if (auto* link = qobject_cast<LinkLabel*>(object))
        return new LinkAccessible(link);
    return nullptr;
}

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
    static const bool factoryInstalled = (QAccessible::installFactory(AccessibleFor), true);
    (void)factoryInstalled;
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

    // The window itself takes no focus; from its first activation on, the first demo picture has
    // it, and whichever control had it when the window was left has it again on return.
    setFocusPolicy(Qt::NoFocus);
    controls_[MenuTabOrder().front()]->setFocus();
    QAccessible::installActivationObserver(this);
}

FrmMain::~FrmMain() {
    QAccessible::removeActivationObserver(this);
}

void FrmMain::accessibilityActiveChanged(bool active) {
    // The bridge to assistive technology connects a moment after the program starts, and a screen
    // reader may start at any time: the focus that the window took before is announced now.
    QWidget* focus = focusWidget();
    if (!active || !isActiveWindow() || !focus)
        return;
    QAccessibleEvent event(focus, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

QWidget* FrmMain::Build(const MenuControl& control) {
    QWidget* widget = nullptr;
    const auto click = [this, &control] { handlers_.Click(control); };
    if (control.kind == ControlKind::Picture) {
        auto* picture = new Picture(PictureOf(control), ToQString(control.text), this);
        picture->move(TopLeftOf(control.rect));
        picture->setAccessibleDescription(QString::fromStdString(MenuDescription(control)));
        picture->SetFocusMark(PixelRect(control.focusMark));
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
    if (control.tab > 0) {
        // Tab reaches it (see eventFilter); a click does not move the focus, so the mouse leaves
        // the focus alone. A label that took the focus by its policy would lay its text out as a
        // document and be drawn twice at start: the link keeps none.
        if (control.kind == ControlKind::Picture)
            widget->setFocusPolicy(Qt::TabFocus);
        widget->installEventFilter(this);
    }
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
    switch (event->type()) {
    case QEvent::WindowActivate:
        GotFocus();
        // After the size is held, so that the first drawing is at that size.
        ReleaseDrawing();
        break;
    case QEvent::KeyPress:
        KeyboardUsed();
        break;
    case QEvent::WindowStateChange: {
        // Minimised or restored, the window leaves the screen or comes back to it.
        QAccessible::State changed;
        changed.offscreen = true;
        QAccessibleStateChangeEvent note(this, changed);
        QAccessible::updateAccessibility(&note);
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    KeyboardUsed();
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto from = static_cast<std::size_t>(
        std::find(controls_.begin(), controls_.end(), watched) - controls_.begin());
    std::size_t to = controls_.size();
    Qt::FocusReason reason = Qt::OtherFocusReason;
    // Tab follows the reading order of the table, which is not the order front to back, and
    // reaches the link as well.
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
        if (key->key() == Qt::Key_Backtab ||
            (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))) {
            to = MenuTabNeighbour(from, false);
            reason = Qt::BacktabFocusReason;
        } else if (key->key() == Qt::Key_Tab) {
            to = MenuTabNeighbour(from, true);
            reason = Qt::TabFocusReason;
        }
    }
    const bool down = key->key() == Qt::Key_Down;
    if ((down || key->key() == Qt::Key_Up) && key->modifiers() == Qt::NoModifier)
        to = MenuArrowNeighbour(from, down);
    if (to >= controls_.size())
        return QWidget::eventFilter(watched, event);
    controls_[to]->setFocus(reason);
    return true;
}

void FrmMain::KeyboardUsed() {
    if (testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    // From the first key on the focus is marked, as a window system shows focus cues once the
    // keyboard is used; the mouse alone never sees the mark.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* focused = focusWidget())
        focused->update();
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

#include "FrmMain.moc"

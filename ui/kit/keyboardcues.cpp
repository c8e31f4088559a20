#include "keyboardcues.h"

#include <QApplication>
#include <QFocusFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOption>
#include <QTextEdit>

namespace {

// Accelerator letters are underlined only while the keyboard is in use; Alt followed by the
// arrow keys walks the menu bar, as on the desktop the windows were designed for.
class KeyboardCueStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_UnderlineShortcut)
            return KeyboardInUse() ? 1 : 0;
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Where letters reach the edge of their box, a ring on the edge would touch them.
bool IsTextBox(const QWidget* widget)
{
    return qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QLineEdit*>(widget);
}

// The ring stands above every sibling of its control, on the control's edge with a halo one
// pixel beyond it, or just around a text box; it is not masked, since it paints only the ring.
class RingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_FocusFrame_AboveWidget)
            return 1;
        if (hint == SH_FocusFrame_Mask)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) {
            // The frame asks without naming itself, but its style option carries it.
            const QObject* asking = widget ? widget : option ? option->styleObject : nullptr;
            const auto* ring = qobject_cast<const QFocusFrame*>(asking);
            return ring && IsTextBox(ring->widget()) ? 1 + FocusRingWidth : 1;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A focus frame follows its control wherever it moves, and screen readers leave it out of the
// window's tree.
class FocusRing : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto ring = [&painter](const QRect& outer, int width, const QColor& color) {
            QRegion region(outer);
            region -= outer.adjusted(width, width, -width, -width);
            for (const QRect& part : region)
                painter.fillRect(part, color);
        };
        ring(rect(), 1, FocusHaloColor);
        ring(rect().adjusted(1, 1, -1, -1), FocusRingWidth, FocusRingColor);
    }
};

class KeyboardWatcher : public QObject {
public:
    explicit KeyboardWatcher(QObject* parent) : QObject(parent)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &KeyboardWatcher::placeRing);
    }

    bool inUse() const { return inUse_; }

    void setInUse(bool on)
    {
        if (on == inUse_)
            return;
        inUse_ = on;
        placeRing();
        for (QWidget* widget : QApplication::allWidgets()) {
            if (qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget))
                widget->update();
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            setInUse(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
            setInUse(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void placeRing()
    {
        QWidget* target = inUse_ ? QApplication::focusWidget() : nullptr;
        // A window has no edge of its own to mark, and an open list shows its own highlight.
        if (target && (target->isWindow() || target->window()->windowType() == Qt::Popup))
            target = nullptr;
        if (!target) {
            if (ring_)
                ring_->setWidget(nullptr);
            return;
        }
        if (!ring_) {
            // Created inside a window, never as a window of its own; it dies with the window
            // it stands in and is made again when needed.
            ring_ = new FocusRing(target->window());
            ring_->setObjectName(QStringLiteral("focusRing"));
            // The ring paints itself; it asks its style only where to stand.
            if (!ringStyle_) {
                ringStyle_ = new RingStyle;
                ringStyle_->setParent(this);
            }
            ring_->setStyle(ringStyle_);
        }
        ring_->setWidget(target);
    }

    bool inUse_ = false;
    QPointer<FocusRing> ring_;
    QPointer<QStyle> ringStyle_;
};

QPointer<KeyboardWatcher> watcher;

} // namespace

void UseKeyboardCues(const QString& styleName)
{
    QApplication::setStyle(new KeyboardCueStyle(styleName));
    if (!watcher)
        watcher = new KeyboardWatcher(qApp);
}

bool KeyboardInUse()
{
    return watcher && watcher->inUse();
}

void SetKeyboardInUse(bool inUse)
{
    if (watcher)
        watcher->setInUse(inUse);
}

void AddMenuBarKey(QMenuBar* bar)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    QObject::connect(key, &QShortcut::activated, bar, [bar] {
        for (QAction* menu : bar->actions()) {
            if (menu->isVisible() && menu->isEnabled()) {
                bar->setActiveAction(menu);
                return;
            }
        }
    });
}

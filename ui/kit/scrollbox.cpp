/*
 * Sizes one content widget to hold its children and lets the scroll area scroll it. The box
 * filters the events of the content and of its direct children: a child that comes, goes, moves,
 * resizes, shows or hides schedules updateRange(), while setVertPosition() and setReservedHeight()
 * run it at once. The same filter brings a child focused by the keyboard into sight and turns
 * mouse presses and releases on the content into clicked().
 */
#include "scrollbox.h"

#include "keyboardcues.h"

#include <QChildEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

ScrollBox::ScrollBox(QWidget* parent) : QScrollArea(parent), content_(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    content_->installEventFilter(this);
    content_->resize(1, 1);
    setWidget(content_);
    // After setWidget(), which turns the content's background filling on.
    content_->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

int ScrollBox::vertPosition() const
{
    return verticalScrollBar()->value();
}

void ScrollBox::setVertPosition(int position)
{
    // The scroll bar clamps a value to its range, so children just added must be counted first.
    updateRange();
    verticalScrollBar()->setValue(position);
}

void ScrollBox::updateRange()
{
    updatePending_ = false;
    QRect bounds(0, 0, 1, 1);
    for (QObject* child : content_->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Not isVisible(), which would leave out every child while the box itself is not shown
        // yet.
        if (widget && !widget->isHidden())
            bounds |= widget->geometry();
    }
    // A lowest child at y 300, 100 high, has bottom() 399 and needs 400; a viewport 250 high with
    // nothing reserved leaves it at 400.
    const QSize size(qMax(bounds.right() + 1, viewport()->width()),
                     std::max({bounds.bottom() + 1, viewport()->height(), reservedHeight_}));
    if (content_->size() != size)
        content_->resize(size);
}

void ScrollBox::setReservedHeight(int height)
{
    reservedHeight_ = height;
    updateRange();
}

void ScrollBox::scheduleRangeUpdate()
{
    if (updatePending_)
        return;
    updatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        // A direct updateRange() in the meantime has cleared the flag and done the work.
        if (updatePending_)
            updateRange();
    });
}

bool ScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == content_) {
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            scheduleRangeUpdate();
        }
        break;
    case QEvent::ChildRemoved:
        if (watched == content_)
            scheduleRangeUpdate();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The content's own resize comes from updateRange() and must not schedule another.
        if (watched != content_)
            scheduleRangeUpdate();
        break;
    case QEvent::FocusIn:
        // A control reached with the keyboard comes into sight; one clicked, or getting the
        // focus back with its window or from its open list, leaves the box where it is.
        if (watched != content_ && KeyboardInUse()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
                reason != Qt::PopupFocusReason)
                ensureWidgetVisible(static_cast<QWidget*>(watched));
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == content_)
            click_.press(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        if (watched == content_ &&
            click_.release(static_cast<QMouseEvent*>(event), content_->rect()))
            emit clicked();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void ScrollBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The content is at least as large as the viewport, whose size has just changed.
    scheduleRangeUpdate();
}

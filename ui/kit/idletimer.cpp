/*
 * Restarts one single-shot timer whenever an input event passes through an application-wide
 * filter, so the timeout, forwarded as idle, comes only after an unbroken quiet stretch.
 */
#include "idletimer.h"

#include <QApplication>
#include <QEvent>

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

IdleTimer::IdleTimer(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &IdleTimer::idle);
}

void IdleTimer::start(std::chrono::milliseconds after)
{
    timer_.setInterval(after);
    // A repeated start changes the interval and begins the countdown afresh, but the filter is
    // installed only the first time.
    if (!watching_) {
        watching_ = true;
        qApp->installEventFilter(this);
    }
    timer_.start();
}

bool IdleTimer::eventFilter(QObject* watched, QEvent* event)
{
    // One input reaches several objects in turn; restarting the timer again costs little.
    if (IsInput(event->type()))
        timer_.start();
    // The base class returns false, so this filter holds no event back from its receiver.
    return QObject::eventFilter(watched, event);
}

// The window manager's word on a window's frame under X11, through the X protocol library Qt runs
// on.
#include "windowmanagerframe.h"

#include "xcbtools.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

#include <utility>

namespace {

constexpr int AnswerWaitMs = 500;
// Set on a window whose window manager did not answer within the wait: a later question reads
// what has come meanwhile but does not wait again.
constexpr char AskedInVain[] = "kitFrameAskedInVain";

// The window's _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t extents)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4 * sizeof(uint32_t))
        return std::nullopt;
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                    static_cast<int>(value[1]), static_cast<int>(value[3]));
}

std::optional<QMargins> AskWindowManager(QWidget* window)
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    if (const std::optional<QMargins> known = FrameExtents(connection, id, extents))
        return known;
    if (window->property(AskedInVain).toBool())
        return std::nullopt;

    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!tree || !HoldsAtom(connection, tree->root, Atom(connection, "_NET_SUPPORTED"), request))
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    const QDeadlineTimer deadline(AnswerWaitMs);
    while (!deadline.hasExpired()) {
        if (const std::optional<QMargins> answer = FrameExtents(connection, id, extents))
            return answer;
        QThread::msleep(2);
    }
    window->setProperty(AskedInVain, true);
    return std::nullopt;
}

// Hears the window's _NET_FRAME_EXTENTS change among the events Qt takes from the X server (Qt
// asks for property changes of its windows) and reads the new frame once Qt has dispatched the
// event, not inside Qt's event handling.
class FrameFollower : public QObject, public QAbstractNativeEventFilter {
public:
    FrameFollower(QWidget* window, xcb_connection_t* connection,
                  std::function<void(const QMargins&)> told)
        : QObject(window), connection_(connection),
          window_(static_cast<xcb_window_t>(window->winId())),
          extents_(Atom(connection, "_NET_FRAME_EXTENTS")), told_(std::move(told))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~FrameFollower() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        if (change->window == window_ && change->atom == extents_ &&
            change->state == XCB_PROPERTY_NEW_VALUE)
            QMetaObject::invokeMethod(this, &FrameFollower::read, Qt::QueuedConnection);
        return false;
    }

private:
    void read()
    {
        if (const std::optional<QMargins> frame = FrameExtents(connection_, window_, extents_))
            told_(*frame);
    }

    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_atom_t extents_;
    std::function<void(const QMargins&)> told_;
};

} // namespace

std::optional<QMargins> WindowManagerFrame(QWidget* window)
{
    // Not on X11: no window manager to ask.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    return AskWindowManager(window).value_or(QMargins());
}

void FollowWindowManagerFrame(QWidget* window, std::function<void(const QMargins&)> told)
{
    if (xcb_connection_t* connection = XConnection())
        new FrameFollower(window, connection, std::move(told));
}

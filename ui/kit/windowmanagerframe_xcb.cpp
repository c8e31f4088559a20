// The window manager's word on a window's frame under X11, through the X protocol library Qt runs
// on.
#include "windowmanagerframe.h"

#include "xcbtools.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>

namespace {

constexpr int AnswerWaitMs = 500;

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
    return std::nullopt;
}

} // namespace

std::optional<QMargins> WindowManagerFrame(QWidget* window)
{
    // Not on X11: no window manager to ask.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    return AskWindowManager(window).value_or(QMargins());
}

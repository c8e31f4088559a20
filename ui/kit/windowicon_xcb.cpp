#include "windowicon.h"

#include "xcbtools.h"

#include <QWidget>

#include <cstdint>

bool GiveWindowManagerIcon(QWidget* window, QByteArrayView icon)
{
    xcb_connection_t* connection = XConnection();
    if (!connection || icon.isEmpty() || icon.size() % 4 != 0)
        return false;
    // Larger than one request can carry (its header takes 6 numbers), Qt would drop it too.
    const auto numbers = static_cast<std::uint32_t>(icon.size() / 4);
    if (std::uint64_t{numbers} + 6 > xcb_get_maximum_request_length(connection))
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_ICON"),
                        XCB_ATOM_CARDINAL, 32, numbers, icon.data());
    xcb_flush(connection);
    // Marks the icon as the window's own, so that Qt leaves the property as it is when the
    // application's icon changes.
    window->setAttribute(Qt::WA_SetWindowIcon);
    return true;
}

// The taskbar entry of an owned window under X11: the window manager reads _NET_WM_STATE when the
// window is mapped, and Qt adds its own states to the ones the window already carries.
#include "taskbar.h"

#include "xcbtools.h"

#include <QWidget>

void KeepOffTaskbar(QWidget* window)
{
    xcb_connection_t* connection = XConnection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (HoldsAtom(connection, id, state, skip))
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
    xcb_flush(connection);
}

#pragma once

class QWidget;

// An owned window (one with a parent: the editor, the About window) has no taskbar entry of its
// own; its owner's entry stands for it. Call each time the window is about to be shown. On X11 the
// window is marked _NET_WM_STATE_SKIP_TASKBAR before it is mapped; on Windows an owned window
// never has an entry, so nothing is to be done.
void KeepOffTaskbar(QWidget* window);

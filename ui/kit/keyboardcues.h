#pragma once

#include <QColor>

class QMenuBar;
class QString;

// What the windows show only to a user who works with the keyboard, so that a mouse user sees
// them exactly as designed:
// - a ring over the edge of the control that has the keyboard focus (just around it for a text
//   box, whose letters reach its edge), 2 pixels of FocusRingColor with a 1-pixel FocusHaloColor
//   line around them, which stands out on light and dark backgrounds alike;
// - the underlined accelerator letters of the menus.
// The keyboard counts as in use from a key press until the next press of a mouse button or turn
// of its wheel.

inline const QColor FocusRingColor{0, 0, 0};
inline const QColor FocusHaloColor{255, 255, 255};
inline constexpr int FocusRingWidth = 2;

// Sets the application's style by name, wrapped so that accelerator letters show only while the
// keyboard is in use, and starts watching the input. Call once, after the application object
// exists.
void UseKeyboardCues(const QString& styleName);

bool KeyboardInUse();
// For tests: as if the last input had come from the keyboard (true) or the mouse (false).
void SetKeyboardInUse(bool inUse);

// F10 opens the first shown menu of the window's menu bar, as on the desktop the windows were
// designed for.
void AddMenuBarKey(QMenuBar* bar);

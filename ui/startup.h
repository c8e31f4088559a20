#pragma once

#include "forms.h"

#include <QIcon>

// The program's three windows are created in this order and live until DestroyForms.
void CreateForms(Edition edition);
// Shows the main window, activates it and builds its question page a second time, as the
// activation that follows the first showing does.
void ShowMainWindow();
void DestroyForms();

// The program's own icon, a face mask with a heart, drawn at 16 to 256 pixels, so that a title bar
// or a screen with twice the pixel density gets a picture made for its size.
QIcon ProgramIcon();

#pragma once

#include "forms.h"

// The program's three windows are created in this order and live until DestroyForms.
void CreateForms(Edition edition);
// Shows the main window, activates it and builds its question page a second time, as the
// activation that follows the first showing does.
void ShowMainWindow();
void DestroyForms();

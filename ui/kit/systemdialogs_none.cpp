/*
 * Does nothing, for builds that have no system dialogs to cancel.
 */
#include "systemdialogs.h"

void CancelSystemDialogs() {}

#pragma once

// Closes, as if cancelled, the system's own dialogs that the application has open: on Windows
// the print dialog and the file dialog are the system's windows, not Qt's, and no Qt call reaches
// them. Elsewhere Qt's dialogs are its own widgets and there is nothing to do here.
void CancelSystemDialogs();

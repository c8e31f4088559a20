#include "systemdialogs.h"

#include <windows.h>

#include <cwchar>

namespace {

BOOL CALLBACK CancelIfDialog(HWND window, LPARAM)
{
    // The class of the system's dialog boxes. Posted, as the caller runs inside the dialog's own
    // loop: the dialog takes the close as its cancel once control returns there.
    wchar_t name[16] = {};
    if (IsWindowVisible(window) && GetClassNameW(window, name, 16) > 0 &&
        std::wcscmp(name, L"#32770") == 0)
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

} // namespace

void CancelSystemDialogs()
{
    // The program's dialogs all run on its one thread.
    EnumThreadWindows(GetCurrentThreadId(), CancelIfDialog, 0);
}

// Where Qt does not run on X11, a window's icon is Qt's to give.
#include "windowicon.h"

bool GiveWindowManagerIcon(QWidget*, QByteArrayView)
{
    return false;
}

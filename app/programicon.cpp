#include "programicon.h"

QIcon ProgramIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/symptra-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/symptra-64.png"), QSize(64, 64));
    return icon;
}

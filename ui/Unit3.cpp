#include "Unit3.h"

TForm3::TForm3(Edition edition, QWidget* owner) : QWidget(owner, Qt::Window)
{
    Q_UNUSED(edition);
    setWindowTitle(QStringLiteral("О программе"));
}

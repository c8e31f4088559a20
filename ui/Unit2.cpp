#include "Unit2.h"

TForm2::TForm2(QWidget* owner) : QMainWindow(owner, Qt::Window)
{
    setObjectName("Form2");
    setWindowTitle(QStringLiteral("Администратор"));
}

#include "Unit1.h"

#include "kit/activation.h"

#include <QApplication>

TForm1::TForm1(Edition edition, QWidget* parent)
    : QMainWindow(parent), edition_(edition), watcher_(new ActivationWatcher(this))
{
    setWindowTitle(QStringLiteral("Опросник"));
}

TForm1::~TForm1() = default;

void TForm1::Control0(QObject*)
{
    if (isActiveWindow()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* remembered = focusWidget())
        remembered->clearFocus();
}

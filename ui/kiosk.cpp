// A kiosk forgets the last patient: after a while without input the window shows a fresh
// question page, so that the next person reads neither the answers nor the recommendations.
#include "Unit1.h"

#include "kit/idletimer.h"
#include "kit/memo.h"
#include "kit/messages.h"
#include "kit/pagecontrol.h"
#include "kit/scrollbox.h"
#include "kit/systemdialogs.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

namespace {

// More than any chain of menus or dialogs the program opens.
constexpr int MostOpenAtOnce = 16;

bool BelongsTo(const QWidget* widget, const QWidget* window)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == window)
            return true;
    }
    return false;
}

} // namespace

void TForm1::setIdleReset(std::chrono::milliseconds after)
{
    // A file dialog would open the computer's files to anyone who walks up; a patient prints.
    SavePdfItem->setVisible(false);
    SavePdfItem->setShortcut(QKeySequence());
    if (!idle_) {
        idle_ = new IdleTimer(this);
        connect(idle_, &IdleTimer::idle, this,
                [this] { RunGuarded([this] { resetForNextPatient(); }); });
    }
    idle_->start(after);
}

void TForm1::resetForNextPatient()
{
    // Menus, context menus and open answer lists close; dialogs (printing, message boxes) close
    // as if cancelled, innermost first. The block editor and what it opened stay as they are.
    for (int i = 0; i < MostOpenAtOnce; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || (editor_ && BelongsTo(popup, editor_)))
            break;
        popup->close();
    }
    for (int i = 0; i < MostOpenAtOnce; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == this || (editor_ && BelongsTo(modal, editor_)))
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    CancelSystemDialogs();
    if (about_)
        about_->hide();

    N3Click(this);
    // Nothing of the last results stays, not even for a screen reader on the hidden page.
    if (Notes)
        Notes->setLines({});
    ScrollBox2->setVertPosition(0);
    shown_ = SheetContent();
    Control0(this);
}

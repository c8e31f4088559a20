// Another station's save picked up between patients: a question page that nobody is answering
// follows a changed List.txt. A folder on a file share tells no one of its changes, so the
// window looks: one look at the file's entry every period, the file read only when that changed,
// and the page made anew only when the list's content is not the page's.
#include "Unit1.h"

#include "kit/messages.h"
#include "kit/pagecontrol.h"

#include <QApplication>
#include <QTimer>

void TForm1::followQuestionnaire(std::chrono::milliseconds period)
{
    if (!look_) {
        look_ = new QTimer(this);
        connect(look_, &QTimer::timeout, this, &TForm1::lookAtQuestionnaire);
    }
    look_->start(period);
}

void TForm1::lookAtQuestionnaire()
{
    // A patient at the questions or the results keeps them; "Рекомендации" checks the list
    // itself. The editor's closing and any dialog of the program come first.
    if (pageInUse_ || PageControl1->activePageIndex() != 0 || !isEnabled() ||
        QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    const FileIdentity entry = IdentityOf(folder_.listFile());
    if (entry == lookedAt_)
        return;
    FileContent content;
    try {
        content = listContentNow();
    } catch (...) {
        // Held by a save for the moment, or out of reach: the next look tries again.
        return;
    }
    lookedAt_ = entry;
    if (content == pageList())
        return;
    RunGuarded([this] { FormShow(this); });
}

// The results page: the texts of textsFile.txt that match the chosen answers, and the way back.
#include "Unit1.h"

#include "kit/autolabel.h"
#include "kit/keyboardcues.h"
#include "kit/memo.h"
#include "kit/messages.h"
#include "kit/pagecontrol.h"
#include "kit/picture.h"
#include "kit/plaincombo.h"
#include "kit/plate.h"
#include "kit/scrollbox.h"
#include "plates.h"
#include "questionnairechanged.h"
#include "textreader.h"

#include <QScopeGuard>

namespace {

// A list that keeps changing while the texts are read is looked at this many times before the
// patient is asked to answer again.
constexpr int ListLooks = 3;

} // namespace

void TForm1::CheckAnswer(QObject*)
{
    const bool fromQuestions = TabSheet1->isAncestorOf(focusWidget());
    // The page's show handler runs and reports its own failures; the page switches regardless,
    // unless the questions changed under the patient and the question page was made anew.
    PageControl1->setActivePageIndex(1);
    if (PageControl1->activePageIndex() != 1)
        return;
    Label5->hide();
    // Pressed with the keyboard: the reading starts at the first recommendation.
    if (fromQuestions)
        Notes->setFocus(Qt::OtherFocusReason);
}

void TForm1::TabSheet2Show(QObject*)
{
    // Read first, then shown. The texts are read over the last reading's, as the design reads
    // them in place: a text kept from it keeps its codes when there are no questions. A reading
    // that fails after the count leaves the page with no way back and the texts it showed.
    pageInUse_ = true;
    if (!readTextsOfPageQuestions())
        return;

    ScrollBox2->resize(ScrollBox1->size());
    Notes->resize(ScrollBox2->width() - 40, Notes->height());
    const TArrInt chosen = ChosenAnswers(QuestRows);
    QStringList matching;
    for (const tex& text : TextData.texts) {
        if (TextMatches(text.answers, chosen, QuestData.n))
            matching.append(QString::fromStdU16String(text.text));
    }
    QStringList lines;
    for (const QString& text : matching)
        lines << text << QString();
    Notes->setLines(lines);
    // The sheet prints these texts with the answers they match, whatever the question page
    // shows later.
    shown_.answers.clear();
    for (std::size_t j = 0; j < QuestData.questions.size(); ++j) {
        const quest& question = QuestData.questions[j];
        const int answer = j < chosen.size() ? chosen[j] : -1;
        const bool known =
            answer >= 0 && static_cast<std::size_t>(answer) < question.answers.size();
        shown_.answers.append(
            {QString::fromStdU16String(question.text),
             known ? QString::fromStdU16String(question.answers[answer]) : QString()});
    }
    shown_.texts = matching;
    // One line more than the box shows, so that the last line never scrolls out of sight.
    Notes->resize(Notes->width(), (Notes->displayedLineCount() + 1) * Notes->displayedLineHeight());

    PlateLoader plates(folder_);
    BuildCaptionedPlate(BackImage, ScrollBox2->content(), QStringLiteral("BackImage"),
                        ScrollBox2->width(), Notes->y() + Notes->height() + 20,
                        QStringLiteral("Назад"), ScaleX, plates,
                        [this] { RunGuarded([this] { GoBackDown(BackImage); }); });
    ScrollBox2->updateRange();
}

void TForm1::readTexts()
{
    textList read = TextData;
    TextReader in(folder_.textsFile());
    const std::uint8_t count = ReadCount(in);
    ChangeEntries(read, [count](std::vector<tex>& texts) { texts.resize(count); });
    const auto keepRead = qScopeGuard([this, &read] { TextData = std::move(read); });
    delete BackImage;
    BackImage = nullptr;
    for (tex& text : read.texts)
        ReadTex(in, text, QuestData.n);
}

FileContent TForm1::listContentNow() const
{
    return ContentOf(folder_.listFile());
}

bool TForm1::readTextsOfPageQuestions()
{
    // Each text's codes are read one per question of the page: read against another list, every
    // code would be taken for another question's. Another station can save both files at any
    // moment, so the list is looked at before and after the texts are read.
    for (int look = 1;; ++look) {
        folder_.finishInterruptedSave();
        if (listContentNow() == pageList()) {
            if (afterQuestionsChecked)
                afterQuestionsChecked();
            std::exception_ptr failure;
            try {
                readTexts();
            } catch (...) {
                failure = std::current_exception();
            }
            // Texts saved for another list can also fail to read as this one's: the list tells
            // which fault it was.
            if (listContentNow() == pageList()) {
                if (failure)
                    std::rethrow_exception(failure);
                return true;
            }
        }
        // The list is not the page's any more. A save that rewrote it with the same questions
        // leaves the page and its answers standing: the texts are read again. Other questions
        // make a new page, which the patient answers again.
        const questList before = QuestData;
        try {
            FormShow(this);
        } catch (...) {
            PageControl1->setActivePageIndex(0);
            Label5->show();
            throw;
        }
        if (QuestData != before || look == ListLooks) {
            questionsChanged();
            return false;
        }
    }
}

void TForm1::questionsChanged()
{
    N3Click(this);
    // The results of the old page are no one's any more.
    Notes->setLines({});
    // A patient at the keyboard starts again at the first question.
    QWidget* first = firstQuestionControl();
    if (first && KeyboardInUse())
        first->setFocus(Qt::OtherFocusReason);
    else
        Control0(this);
    ShowMessage(QStringLiteral("Вопросы изменились, пока вы отвечали. Пожалуйста, ответьте на "
                               "вопросы ещё раз."));
}

void TForm1::GoBackDown(QObject*)
{
    const bool fromResults = TabSheet2->isAncestorOf(focusWidget());
    PageControl1->setActivePageIndex(0);
    ScrollBox1->setVertPosition(0);
    Label5->show();
    // Gone back with the keyboard, the patient is at the first question, where the page shows;
    // after a click the focus rests with the window, as it does after every pick of the mouse.
    if (fromResults) {
        QWidget* first = firstQuestionControl();
        if (first && KeyboardInUse())
            first->setFocus(Qt::OtherFocusReason);
        else
            Control0(this);
    }
}

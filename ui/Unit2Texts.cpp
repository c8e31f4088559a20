// The text page of the editor: a text in the memo and, under it, one condition row per question
// (the question, its answers, the mode), confirmed back by the button under the rows.

#include "Unit2.h"

#include "editoritems.h"
#include "forms.h"
#include "kit/autolabel.h"
#include "kit/editcombo.h"
#include "kit/fonts.h"
#include "kit/memo.h"
#include "kit/messages.h"
#include "kit/plaincombo.h"
#include "kit/rounding.h"
#include "kit/scrollbox.h"
#include "listedits.h"

#include <QPushButton>

#include <algorithm>

namespace {

constexpr unsigned RowColour = 15595513; // the scroll box's, which is the window's
constexpr int RowGap = 20;

// An item's position is the numeric value of its ConditionMode: buildCondRows casts the mode to an
// index and PrimClick casts the index back, so reordering these strings would change what a choice
// stores.
const QStringList& ModeItems()
{
    static const QStringList items{QStringLiteral("Не важно"), QStringLiteral("И"),
                                   QStringLiteral("Или")};
    return items;
}

// Choosing in a row's list stores nothing; the main window only takes the focus off its lists.
void ConnectToControl0(PlainCombo* list, TForm2* form)
{
    QObject::connect(list, &PlainCombo::selected, form,
                     [list, form] { emit form->conditionListChosen(list); });
}

} // namespace

// Turns the list's current item into an index valid in EditTexts.texts, or -1 when nothing is
// selected or the item has no text behind it. Callers test for a negative result before they
// index.
int TForm2::selectedText() const
{
    const int selected = Texts->currentIndex();
    if (selected < 0 || static_cast<std::size_t>(selected) >= EditTexts.texts.size())
        return -1;
    return selected;
}

// Edits live only in the controls until PrimClick stores them, so loading a text here replaces
// whatever was not confirmed. Without a valid selection the page stays as it is.
void TForm2::TextsSelect(QObject*)
{
    const int selected = selectedText();
    if (selected < 0)
        return;
    const tex& t = EditTexts.texts[static_cast<std::size_t>(selected)];
    ViewText1->clearLines();
    ViewText1->addLine(ToQString(t.text));
    buildCondRows(t);
}

// Builds the rows anew for t. Row i stands for question i and for t.answers[i], and PrimClick
// reads the rows back by the same index.
void TForm2::buildCondRows(const tex& t)
{
    // The old controls have to go first, because the pointers to them in CondRows and
    // ConfirmButton are overwritten below.
    FreeCondRows(CondRows, ConfirmButton);
    QWidget* box = ScrollBox1->content();
    const QColor colour = ColorFromNumber(RowColour);
    const QFont labelFont = FontByPoints(QStringLiteral("Tahoma"), 10);
    const int labelLeft = Texts->x();
    const int labelWidth = Texts->width() - 15;
    // The two lists share the space from the label column to the right edge of Button6. With 420
    // pixels there, (420 - 20) / 2 + 20 makes the answer list 220 wide and the mode list, 40
    // narrower, 180; with two gaps of 10 they end exactly at that edge.
    const int answerWidth =
        rnd(((Button6->x() + Button6->width()) - (labelLeft + labelWidth) - RowGap) / 2.0) + 20;
    const int answerLeft = labelLeft + labelWidth + 10;
    const int modeLeft = answerLeft + answerWidth + 10;
    int y = ViewText1->y() + ViewText1->height() + RowGap;

    CondRows.resize(EditQuests.questions.size());
    for (std::size_t i = 0; i < CondRows.size(); ++i) {
        const quest& q = EditQuests.questions[i];
        const QString number = QString::number(i + 1);
        CondRow& row = CondRows[i];

        row.Label = new AutoLabel(box);
        row.Label->setObjectName(QStringLiteral("CondLabel") + number);
        row.Label->setFont(labelFont);
        row.Label->setWidthConstraints(labelWidth, labelWidth);
        row.Label->move(labelLeft, y);
        row.Label->setWordWrap(true);
        row.Label->setCaption(ToQString(q.text));

        row.Answer = new PlainCombo(box);
        row.Answer->setObjectName(QStringLiteral("CondAnswer") + number);
        row.Answer->setColor(colour);
        // Centres the lists on the label, so its font, width and caption must be set before its
        // height is read. A label 50 high beside a list 24 high puts the lists 13 below y.
        const int top = y + rnd((row.Label->height() - row.Answer->height()) / 2.0);
        row.Answer->setGeometry(answerLeft, top, answerWidth, row.Answer->height());
        row.Answer->setItems(q.answers);
        // The first answer is only a preselection for a row that does not matter; a stored
        // condition replaces it below.
        row.Answer->setCurrentIndex(q.answers.empty() ? -1 : 0);

        row.Mode = new PlainCombo(box);
        row.Mode->setObjectName(QStringLiteral("CondMode") + number);
        row.Mode->setColor(colour);
        row.Mode->setGeometry(modeLeft, top, answerWidth - 40, row.Answer->height());
        row.Mode->addItems(ModeItems());

        // A text without a code for this question shows it as not mattering.
        const std::int32_t code = i < t.answers.size() ? t.answers[i] : -1;
        const Condition condition = DecodeCondition(code);
        row.Mode->setCurrentIndex(static_cast<int>(condition.mode));
        // A code may name a position beyond the question's answers. The list then shows no choice
        // instead of a wrong one: with three answers, position 2 is selected but position 3 gives
        // -1.
        if (condition.mode != ConditionMode::DontCare)
            row.Answer->setCurrentIndex(condition.answer < row.Answer->count() ? condition.answer
                                                                               : -1);
        ConnectToControl0(row.Answer, this);
        ConnectToControl0(row.Mode, this);
        // Screen readers name both lists by their question; the label names the answer list.
        const QString place = QStringLiteral("вопрос %1 из %2").arg(number).arg(CondRows.size());
        row.Label->setBuddy(row.Answer);
        row.Answer->setAccessibleName(row.Label->accessibleName());
        row.Answer->setAccessibleDescription(QStringLiteral("Ответ, ") + place);
        row.Mode->setAccessibleName(row.Label->accessibleName());
        row.Mode->setAccessibleDescription(QStringLiteral("Условие (Не важно, И, Или), ") + place +
                                           QStringLiteral(": ") + row.Label->accessibleName());
        // Qt keeps a child hidden when it is created after its parent was shown, so each control
        // has to be shown explicitly.
        for (QWidget* control :
             {static_cast<QWidget*>(row.Label), static_cast<QWidget*>(row.Answer),
              static_cast<QWidget*>(row.Mode)})
            control->show();
        // Measured from the label's bottom, so a question that wraps over several lines pushes the
        // following rows down.
        y = row.Label->y() + row.Label->height() + RowGap;
    }

    // Here y lies one gap below the last row's label, or one gap below the memo when there are no
    // questions.
    ConfirmButton = new QPushButton(Button1->text(), box);
    ConfirmButton->setObjectName(QStringLiteral("ConfirmButton"));
    const int width = Button1->width();
    ConfirmButton->setGeometry(ViewText1->x() + ViewText1->width() - width, y, width,
                               Button1->height());
    connect(ConfirmButton, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { PrimClick(ConfirmButton); }); });
    ConfirmButton->show();
    ScrollBox1->updateRange();
}

// Stores the memo and the rows in the selected text of EditTexts, in memory only.
void TForm2::PrimClick(QObject*)
{
    const int selected = selectedText();
    if (selected < 0)
        return;
    tex& t = EditTexts.texts[static_cast<std::size_t>(selected)];
    // The text is stored as a single line: memo lines are joined with nothing between them, so
    // "ab" and "cd" give "abcd", and line breaks left inside a line are dropped.
    QString text = ViewText1->lines().join(QString());
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    t.text = ToU16(text);
    // One code per question, also for a text that had fewer.
    ExtendConditions(t.answers, EditQuests.questions.size());
    // The smallest of the three sizes keeps every index below valid, even when the rows were built
    // for a different number of questions.
    const std::size_t rows =
        std::min({CondRows.size(), EditQuests.questions.size(), t.answers.size()});
    for (std::size_t i = 0; i < rows; ++i) {
        const int mode = CondRows[i].Mode->currentIndex();
        // No mode is chosen in this row, so the stored code is kept.
        if (mode < 0)
            continue;
        t.answers[i] =
            EncodeCondition(static_cast<ConditionMode>(mode), CondRows[i].Answer->currentIndex());
    }
}

void TForm2::Button2Click(QObject*)
{
    if (!AddText(EditTexts, EditQuests.questions.size())) {
        ShowMessage(QStringLiteral("В опроснике может быть не больше 255 текстов."));
        return;
    }
    // ItemName adds 1 to the position it is given, so with EditTexts.n at 3 the item ends in 3.
    Texts->addItem(ItemName(QStringLiteral("Текст "), EditTexts.n - 1));
    Texts->selectItem(Texts->count() - 1);
    TextsSelect(Texts);
}

void TForm2::Button6Click(QObject*)
{
    const int selected = selectedText();
    if (selected < 0)
        return;
    DeleteText(EditTexts, static_cast<std::size_t>(selected));
    // Items carry only numbers, so the last one goes whichever text was deleted. After deleting
    // the second of three, items 1 and 2 remain and item 2 stands for the former third text.
    Texts->removeItem(Texts->count() - 1);
    Texts->setFieldText(QStringLiteral("Тексты"));
    ViewText1->clearLines();
    FreeCondRows(CondRows, ConfirmButton);
}

// Leaves rows empty and button null, so calling it again, or before any rows were built, deletes
// nothing.
void TForm2::FreeCondRows(TTab& rows, QPushButton*& button)
{
    for (CondRow& row : rows) {
        delete row.Label;
        delete row.Answer;
        delete row.Mode;
    }
    rows.clear();
    delete button;
    button = nullptr;
}

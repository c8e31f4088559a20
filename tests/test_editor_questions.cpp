// The editor's window, its loading and closing, and its question page.

#include "editortesttools.h"

#include "Unit1.h"
#include "kit/autolabel.h"
#include "kit/fonts.h"
#include "kit/pagecontrol.h"
#include "kit/scrollbox.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// The ways out of the editor, each of which must do what its close box does.
enum class Leaving { CloseBox, ExitButton, Escape };

// Takes one of the ways out and returns once it has been delivered; what it led to is left to the
// calling test.
void Leave(Leaving way)
{
    switch (way) {
    case Leaving::CloseBox:
        // close() returns false when the window refuses to close, so its result is checked too.
        QVERIFY(Form2->close());
        break;
    case Leaving::ExitButton:
        Click("Button4");
        break;
    case Leaving::Escape:
        // Typed into the editor: it must have the focus, not only count as active.
        Form2->activateWindow();
        // The window system grants focus in its own time, so the test waits for it instead of
        // checking once.
        QTRY_COMPARE(QGuiApplication::focusWindow(), Form2->windowHandle());
        // Sent to the widget that has the focus, so Esc takes the path of a typed key through that
        // widget up to the window. The form itself gets it when no widget has the focus.
        QTest::keyClick(Form2->focusWidget() ? Form2->focusWidget() : Form2, Qt::Key_Escape);
        break;
    }
}

} // namespace

// Lets a Leaving value be stored in a QVariant, which is how test data columns carry it. The macro
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Leaving)

class TestEditorQuestions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowDescription_data();
    void windowDescription();
    void windowSettings();
    void loadingTwiceListsEveryItemOnce();
    void failedLoadStillOpensTheEditor_data();
    void failedLoadStillOpensTheEditor();
    void failedReloadKeepsNothingOfTheLastLoad_data();
    void failedReloadKeepsNothingOfTheLastLoad();
    void menuChoosesPageAndDiscardsEdits_data();
    void menuChoosesPageAndDiscardsEdits();
    void closingEnablesMainWindow_data();
    void closingEnablesMainWindow();
    void leavingActivatesMainWindow_data();
    void leavingActivatesMainWindow();

    void memoShowsQuestionLinesEndingInLfCr();
    void confirmRoundTripsThroughTheFile();
    void shiftEnterStartsALineOfTheQuestion();
    void confirmGoesToTheQuestionRememberedAtFocus();
    void rememberedQuestionFollowsDeletionsNotSwaps_data();
    void rememberedQuestionFollowsDeletionsNotSwaps();
    void confirmingFewerThanThreeLines_data();
    void confirmingFewerThanThreeLines();
    void longQuestionTextStaysOneText();
    void semicolonInAnAnswerIsRefused_data();
    void semicolonInAnAnswerIsRefused();
    void addAndDeleteKeepConditionsInStep();
    void swap_data();
    void swap();
    void numberFieldsTakeOnlyDigits_data();
    void numberFieldsTakeOnlyDigits();
    void oneByteCountsAreNotExceeded();
};

void TestEditorQuestions::initTestCase()
{
    InitGuiTestCase();
}

// Each test's EditorWorld is a local variable, so it has already been destroyed when this runs
// after the test or data row.
void TestEditorQuestions::cleanup()
{
    VerifyNoWindowLeft();
}

void TestEditorQuestions::windowDescription_data()
{
    // The name is the widget's object name and the geometry is relative to its parent. The caption
    // is compared for buttons and lists only; the rows of other widgets leave it empty.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Button5") << "Button5" << QRect(426, 371, 75, 25) << "Применить";
    QTest::newRow("Button3") << "Button3" << QRect(507, 371, 75, 25) << "Отменить";
    QTest::newRow("Button4") << "Button4" << QRect(588, 371, 75, 25) << "Выход";
    QTest::newRow("PageControl1") << "PageControl1" << QRect(0, 0, 673, 361) << "";
    QTest::newRow("Questions") << "Questions" << QRect(4, 10, 492, 21) << "Вопросы";
    QTest::newRow("Add") << "Add" << QRect(506, 8, 75, 25) << "Добавить";
    QTest::newRow("Del") << "Del" << QRect(587, 8, 75, 25) << "Удалить";
    QTest::newRow("ViewText") << "ViewText" << QRect(3, 49, 659, 268) << "";
    QTest::newRow("Edit1") << "Edit1" << QRect(3, 325, 65, 21) << "";
    QTest::newRow("Edit2") << "Edit2" << QRect(74, 325, 65, 21) << "";
    QTest::newRow("Chang") << "Chang" << QRect(145, 323, 121, 25) << "Поменять местами";
    QTest::newRow("Button1") << "Button1" << QRect(506, 323, 156, 25) << "Подтвердить изменения";
    QTest::newRow("ScrollBox1") << "ScrollBox1" << QRect(0, 0, 665, 351) << "";
    QTest::newRow("Texts") << "Texts" << QRect(4, 10, 477, 21) << "Тексты";
    QTest::newRow("Button2") << "Button2" << QRect(487, 8, 75, 25) << "Добавить";
    QTest::newRow("Button6") << "Button6" << QRect(568, 8, 75, 25) << "Удалить";
    QTest::newRow("ViewText1") << "ViewText1" << QRect(3, 49, 640, 268) << "";
}

void TestEditorQuestions::windowDescription()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    // Nothing is seeded or shown: the geometry is checked as the form has it right after being
    // built.
    EditorWorld world;
    auto* control = Control<QWidget>(name.toLatin1().constData());
    QCOMPARE(control->geometry(), geometry);
    // The type found at run time chooses the comparison: a button's text here, the text in a
    // list's field below.
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), caption);
    if (auto* list = qobject_cast<QComboBox*>(control))
        QCOMPARE(list->currentText(), caption);
}

void TestEditorQuestions::windowSettings()
{
    EditorWorld world;
    QVERIFY(Form2->isWindow());
    // The form exists from the start but stays hidden until the editor is opened.
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Администратор"));
    QCOMPARE(Form2->centralWidget()->size(), QSize(678, 412));
    QVERIFY(!(Form2->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Form2->palette().color(QPalette::Window), QColor(249, 247, 237));
    QCOMPARE(Form2->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(Form2->font().pixelSize(), 11);
    QCOMPARE(QuestionMemo()->font().pixelSize(), 13);
    QCOMPARE(TextMemo()->font().pixelSize(), 13);
    QCOMPARE(QuestionMemo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(QuestionMemo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(Control<PageControl>("PageControl1")->activePageIndex(), 0);
    // The list sits in the scroll box's content widget, so its position in the table above is
    // counted from there.
    QCOMPARE(TextsList()->parentWidget(), Control<ScrollBox>("ScrollBox1")->content());

    auto* menu = Control<QMenu>("N1");
    // The captions as they show, accelerator marks aside.
    const auto shown = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    QCOMPARE(shown(menu->title()), QStringLiteral("Выбор редактора"));
    // The whole list of actions is compared, so a second entry in the menu bar would fail.
    QCOMPARE(Form2->menuBar()->actions(), QList<QAction*>{menu->menuAction()});
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(shown(Control<QAction>("N2")->text()), QStringLiteral("Редактор текста"));
    QCOMPARE(shown(Control<QAction>("N3")->text()), QStringLiteral("Редактор вопросов"));

    // Not resizable: the window is as large as the client area and the menu bar.
    world.seed("basic");
    world.showEditor();
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    QCOMPARE(Form2->minimumSize(), Form2->maximumSize());
    // The menu bar's height depends on the style and font, so it is asked for and not written as a
    // number.
    QCOMPARE(Form2->size(), QSize(678, 412 + Form2->menuBar()->height()));
    QCOMPARE(Form2->centralWidget()->size(), QSize(678, 412));
}

void TestEditorQuestions::loadingTwiceListsEveryItemOnce()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Form2->close();
    // The second opening loads the same files again. Were the items added to those of the first,
    // each list below would hold six instead of three.
    world.showEditor();
    QCOMPARE(Items(QuestionsList()), QStringList({"Вопрос 1", "Вопрос 2", "Вопрос 3"}));
    QCOMPARE(Items(TextsList()), QStringList({"Текст 1", "Текст 2", "Текст 3"}));
    QCOMPARE(EditQuests.n, 3);
    QCOMPARE(EditTexts.n, 3);
    QVERIFY(world.boxes.errors.isEmpty());

    // A text added and thrown away by "Отменить" leaves no item behind, while the page keeps
    // the memo and the rows of the text shown.
    Click("Button2");
    // Text typed into the new item and never confirmed, so that there is a draft for the reload to
    // leave in place.
    TextMemo()->setLines({QStringLiteral("черновик")});
    // The three texts of the file and the one just added.
    QCOMPARE(TextsList()->count(), 4);
    Click("Button3");
    QCOMPARE(Items(TextsList()), QStringList({"Текст 1", "Текст 2", "Текст 3"}));
    // With nothing selected, the list's field shows its caption again.
    QCOMPARE(TextsList()->currentIndex(), -1);
    QCOMPARE(TextsList()->currentText(), QStringLiteral("Тексты"));
    QCOMPARE(TextMemo()->lines(), QStringList{"черновик"});
    // The rows stay too, one for each of the three questions.
    QCOMPARE(CondRows.size(), 3u);
    QVERIFY(ConfirmButton);
    QCOMPARE(EditTexts.texts.size(), 3u);
}

void TestEditorQuestions::failedLoadStillOpensTheEditor_data()
{
    // A null array stands for a missing file, and other bytes replace the file's content. The
    // count is the number of texts the editor must still hold.
    QTest::addColumn<QByteArray>("texts");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("textCount");
    QTest::newRow("texts missing") << QByteArray() << "File not found." << 0;
    QTest::newRow("count not a number") << CrLf({"два"}) << "Invalid numeric input." << 0;
    // Both texts are announced and begun before the "x" is met, so the expected count is 2
    // although the second has no full set of codes.
    QTest::newRow("code not a number")
        << CrLf({"2", "Первый", "0 0 0 ", "Второй", "0 x 0 "}) << "Invalid numeric input." << 2;
}

void TestEditorQuestions::failedLoadStillOpensTheEditor()
{
    QFETCH(QByteArray, texts);
    QFETCH(QString, error);
    QFETCH(int, textCount);
    EditorWorld world;
    world.seed("basic");
    // Only a null array removes the file; isEmpty() would also be true for an empty file that is
    // present.
    if (texts.isNull())
        QVERIFY(QFile::remove(TestFile("textsFile.txt")));
    else
        WriteBytes("textsFile.txt", texts);
    world.showEditor();
    QVERIFY(Form2->isVisible());
    // Exactly one message: the failure is reported once and nothing after it raises another.
    QCOMPARE(world.boxes.errors, QStringList{error});
    // The questions come from the other file, so a failure in the texts must not cost any of them.
    QCOMPARE(EditQuests.n, 3);
    QCOMPARE(QuestionsList()->count(), 3);
    // The stored count, the vector and the visible list must agree, because the editor's code may
    // use one to index another.
    QCOMPARE(EditTexts.n, textCount);
    QCOMPARE(EditTexts.texts.size(), static_cast<std::size_t>(textCount));
    QCOMPARE(TextsList()->count(), textCount);
    // Whatever was read can be shown without reading past a condition list.
    if (textCount > 0) {
        Control<PageControl>("PageControl1")->setActivePageIndex(1);
        // Picks the second text, whose reading was cut short in the last case. There must still be
        // a row for each of the three questions.
        Pick(TextsList(), 1);
        QCOMPARE(CondRows.size(), 3u);
    }
}

namespace {

// Each text as its line and its codes, as the editor holds it.
QStringList HeldTexts()
{
    // A text "Первый" with codes 0 and 1 becomes "Первый: 0 1", and one with no codes "Первый:",
    // so missing codes show in the comparison.
    QStringList texts;
    for (const tex& t : EditTexts.texts) {
        QString line = QString::fromStdU16String(t.text) + ':';
        for (const std::int32_t code : t.answers)
            line += ' ' + QString::number(code);
        texts.append(line);
    }
    return texts;
}

QStringList HeldQuestions()
{
    // A question "A" with answers a and b becomes "A: a;b". One without answers keeps the space
    // after the colon, as in "B: ".
    QStringList questions;
    for (const quest& q : EditQuests.questions)
        questions.append(QString::fromStdU16String(q.text) + ": " + RowTexts(q.answers).join(';'));
    return questions;
}

} // namespace

// A reload that fails leaves the editor holding what it read, and nothing of the load before it
// that a save could write back.
void TestEditorQuestions::failedReloadKeepsNothingOfTheLastLoad_data()
{
    // The first two columns are the files put in place for the reload, null meaning that the file
    // is removed. The last two are what the editor must hold afterwards, in the form
    // HeldQuestions() and HeldTexts() give.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("texts");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QStringList>("textsHeld");
    // Two questions, so a complete text has two codes.
    const QByteArray list = CrLf({"2", "A", "a;b", "B", "c;d"});
    const QStringList questions{"A: a;b", "B: c;d"};
    // The second text keeps the -2 read before "x", and the third is never reached, so two of the
    // three announced texts are held.
    QTest::newRow("code not a number in the second of three texts")
        << list << CrLf({"3", "Первый", "0 1 ", "Второй", "-2 x ", "Третий", "0 0 "})
        << "Invalid numeric input." << questions << QStringList{"Первый: 0 1", "Второй: -2"};
    // The text itself was read before its first code failed, so it is held with no codes.
    QTest::newRow("first code not a number")
        << list << CrLf({"1", "Первый", "x 1 "}) << "Invalid numeric input." << questions
        << QStringList{"Первый:"};
    QTest::newRow("texts missing")
        << list << QByteArray() << "File not found." << questions << QStringList{};
    QTest::newRow("text count not a number")
        << list << CrLf({"три"}) << "Invalid numeric input." << questions << QStringList{};
    // 255 semicolons separate 256 parts, one more than allowed. "B" was read before its answers
    // were refused and is held without any, "C" is never reached, and no texts are held although
    // their file is in order.
    QTest::newRow("too many answers in the second question")
        << CrLf({"3", "A", "a;b", "B", QString(255, ';'), "C", "c"})
        << CrLf({"1", "Первый", "0 0 0 "}) << "Строка делится больше чем на 255 частей."
        << QStringList{"A: a;b", "B: "} << QStringList{};
    // Without the questions no text is held either, although the texts file is there and one error
    // is all that is reported.
    QTest::newRow("questions missing") << QByteArray() << CrLf({"1", "Первый", ""})
                                       << "File not found." << QStringList{} << QStringList{};
}

void TestEditorQuestions::failedReloadKeepsNothingOfTheLastLoad()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, texts);
    QFETCH(QString, error);
    QFETCH(QStringList, questions);
    QFETCH(QStringList, textsHeld);
    EditorWorld world;
    // A full load comes first, so that the editor holds three questions and three texts which
    // could wrongly survive the reload.
    world.seed("basic");
    world.showEditor();
    QCOMPARE(EditTexts.n, 3);
    // Both files are changed while the editor is open; it must take no notice until it is told to
    // reload.
    for (const auto& [file, bytes] :
         {std::pair{"List.txt", list}, std::pair{"textsFile.txt", texts}}) {
        if (bytes.isNull())
            QVERIFY(QFile::remove(TestFile(file)));
        else
            WriteBytes(file, bytes);
    }
    // "Отменить" reads the files again, which is the reload under test.
    Click("Button3");
    QCOMPARE(world.boxes.errors, QStringList{error});
    // The content is compared before the counts, so a failure shows which item was left over or
    // lost.
    QCOMPARE(HeldQuestions(), questions);
    QCOMPARE(HeldTexts(), textsHeld);
    QCOMPARE(EditQuests.n, questions.size());
    QCOMPARE(QuestionsList()->count(), questions.size());
    QCOMPARE(EditTexts.n, textsHeld.size());
    QCOMPARE(TextsList()->count(), textsHeld.size());
}

void TestEditorQuestions::menuChoosesPageAndDiscardsEdits_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("page");
    QTest::newRow("Редактор текста") << "N2" << 1;
    QTest::newRow("Редактор вопросов") << "N3" << 0;
}

void TestEditorQuestions::menuChoosesPageAndDiscardsEdits()
{
    QFETCH(QString, command);
    QFETCH(int, page);
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    // Starts on the other page, 0 for page 1 and 1 for page 0, so the command has to do the
    // switching.
    Control<PageControl>("PageControl1")->setActivePageIndex(1 - page);
    Click("Add");
    // An unsaved fourth question, there to be discarded.
    QCOMPARE(EditQuests.n, 4);
    Control<QAction>(command.toLatin1().constData())->trigger();
    QCOMPARE(Control<PageControl>("PageControl1")->activePageIndex(), page);
    // Back to the three questions of the file: choosing a page reloads, even when the user means
    // only to change pages.
    QCOMPARE(EditQuests.n, 3);
    QCOMPARE(QuestionsList()->count(), 3);
}

void TestEditorQuestions::closingEnablesMainWindow_data()
{
    QTest::addColumn<Leaving>("way");
    QTest::newRow("close box") << Leaving::CloseBox;
    QTest::newRow("Выход") << Leaving::ExitButton;
    QTest::newRow("Esc") << Leaving::Escape;
}

void TestEditorQuestions::closingEnablesMainWindow()
{
    QFETCH(Leaving, way);
    EditorWorld world;
    world.seed("basic");
    // The main window is made by hand here and tied to the editor, so only the link between the
    // two is tested and not the program's start.
    Form1 = new TForm1(Edition::Administrator, TestQuestionnaireFolder());
    ConnectEditor(Form2, Form1);
    // Puts the main window in the state it has while the editor is open, so that closing has
    // something to undo.
    Form1->setEnabled(false);
    world.showEditor();
    // An unsaved question, used below to show that closing neither saves nor reloads.
    Click("Add");
    Leave(way);
    QVERIFY(Form1->isEnabled());
    QVERIFY(!Form2->isVisible());
    // Only hidden: memory and controls stay.
    QCOMPARE(EditQuests.n, 4);
    QCOMPARE(QuestionsList()->count(), 4);
    // The test made this window, so it deletes it, and before cleanup() looks for windows left
    // over. The global is cleared so that nothing uses the deleted form.
    delete Form1;
    Form1 = nullptr;
}

void TestEditorQuestions::leavingActivatesMainWindow_data()
{
    QTest::addColumn<Leaving>("way");
    QTest::newRow("close box") << Leaving::CloseBox;
    QTest::newRow("Esc") << Leaving::Escape;
}

// Back from the editor, the main window takes input again, is the active window and shows the
// questions as they are on disk now.
void TestEditorQuestions::leavingActivatesMainWindow()
{
    QFETCH(Leaving, way);
    EditorWorld world(false);
    world.seed("basic");
    // Here the program starts as it does for a user, and the editor is opened by the main window's
    // own command, which also disables that window.
    world.startProgram();
    Form1->findChild<QAction*>(QStringLiteral("N1"))->trigger();
    // The editor has to hold the focus before it is left, or the main window becoming active would
    // prove nothing.
    QTRY_COMPARE(QGuiApplication::focusWindow(), Form2->windowHandle());
    QVERIFY(!Form1->isEnabled());
    // The file changes behind the editor's back. Only a main window that reads the disk again on
    // return can show this single question.
    WriteBytes("List.txt", CrLf({"1", "Есть ли сыпь?", "Да;Нет"}));

    Leave(way);
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isEnabled());
    QTRY_VERIFY(Form1->isActiveWindow());
    // Waits for the rebuilt rows, and also makes sure that there is a row 0 to look at.
    QTRY_COMPARE(Form1->QuestRows.size(), 1u);
    QCOMPARE(Form1->QuestRows[0].Label->caption(), QStringLiteral("Есть ли сыпь?"));
    QCOMPARE(world.boxes.errors, QStringList());
}

void TestEditorQuestions::memoShowsQuestionLinesEndingInLfCr()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Pick(QuestionsList(), 1);
    // One line for the question and one for each of its three answers; the line end is part of the
    // text the memo hands back.
    QCOMPARE(QuestionMemo()->lines(),
             QStringList({"Кашель\n\r", "Нет\n\r", "Сухой\n\r", "Влажный\n\r"}));
    // A pick of a question the user has typed over shows nothing new.
    QTest::keyClicks(QuestionsList()->lineEdit(), "x");
    // Typing in the field leaves no item selected, yet the memo keeps the four lines it had.
    QCOMPARE(QuestionsList()->currentIndex(), -1);
    QCOMPARE(QuestionMemo()->lineCount(), 4);
}

void TestEditorQuestions::confirmRoundTripsThroughTheFile()
{
    EditorWorld world;
    world.seed("basic");
    // Kept to show at the end that saving edited questions rewrites the texts file byte for byte.
    const QByteArray texts = ReadBytes("textsFile.txt");
    world.showEditor();
    Pick(QuestionsList(), 1);
    EnterMemo(QuestionMemo());
    // Entering the memo is what sets the question that "Подтвердить изменения" will write to.
    QCOMPARE(EditedQuestion, 1);
    // Confirming what was shown stores it unchanged.
    Click("Button1");
    // The line ends shown in the memo must be taken off again, or each confirmation would add them
    // to the stored answers.
    QCOMPARE(RowTexts(EditQuests.questions[1].answers), QStringList({"Нет", "Сухой", "Влажный"}));
    QCOMPARE(QString::fromStdU16String(EditQuests.questions[1].text), QStringLiteral("Кашель"));

    // Lines with and without the memo's own ending are mixed, and one is empty. The empty one is
    // dropped, which leaves two answers; the comma belongs to its answer.
    QuestionMemo()->setLines({"Кашель по утрам\n\r", "Нет", "", "Сухой, лающий"});
    Click("Button1");
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList());
    // The file holds the count, then two lines for each question: its text and its answers joined
    // by ";".
    QCOMPARE(ReadBytes("List.txt"),
             CrLf({"3", "Температура", "Нормальная;Повышенная;Высокая", "Кашель по утрам",
                   "Нет;Сухой, лающий", "Насморк", "Нет;Есть;Сильный"}));
    QCOMPARE(ReadBytes("textsFile.txt"), texts);

    // A copy of what was saved, compared after a reload to show that writing and reading give back
    // the same questions.
    const questList saved = EditQuests;
    Click("Button3");
    QVERIFY(EditQuests == saved);
    // The reload leaves no question selected, so the question memo is emptied.
    QCOMPARE(QuestionMemo()->lineCount(), 0);
}

// Three lines typed with Shift+Enter between them are a question and two answers.
void TestEditorQuestions::shiftEnterStartsALineOfTheQuestion()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Click("Add");
    // The focus is given after the new question is added, so that it is the one remembered.
    EnterMemo(QuestionMemo());
    QTest::keyClicks(QuestionMemo(), "Rash?");
    // The keyboard sends Key_Return for the main key and Key_Enter for the keypad, so one of each
    // is used. With Shift, Qt's text edit puts in a line separator instead of a new paragraph, and
    // confirming must split on that as well.
    QTest::keyClick(QuestionMemo(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(QuestionMemo(), "Yes");
    QTest::keyClick(QuestionMemo(), Qt::Key_Enter, Qt::ShiftModifier);
    QTest::keyClicks(QuestionMemo(), "No");
    Click("Button1");
    // "Добавить" appends, so the new question is the last one.
    const quest& added = EditQuests.questions.back();
    QCOMPARE(QString::fromStdU16String(added.text), QStringLiteral("Rash?"));
    QCOMPARE(RowTexts(added.answers), QStringList({"Yes", "No"}));
}

void TestEditorQuestions::confirmGoesToTheQuestionRememberedAtFocus()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Pick(QuestionsList(), 0);
    EnterMemo(QuestionMemo());
    // Shows the third question without entering the memo again, so the remembered position stays 0
    // while the memo holds "Насморк".
    Pick(QuestionsList(), 2);
    Click("Button1");
    // The first question is overwritten with the memo's lines, and the third, though selected, is
    // left as it was.
    QCOMPARE(QString::fromStdU16String(EditQuests.questions[0].text), QStringLiteral("Насморк"));
    QCOMPARE(QString::fromStdU16String(EditQuests.questions[2].text), QStringLiteral("Насморк"));
}

// The question remembered at the memo's last focus is where confirming stores the memo. A
// deletion before it moves it down with its question; deleting it leaves none remembered. A swap
// refreshes the memo from the remembered position, which therefore stays. Each case then shows
// the first question and confirms without entering the memo again.
void TestEditorQuestions::rememberedQuestionFollowsDeletionsNotSwaps_data()
{
    QTest::addColumn<int>("remembered");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("rememberedAfter");
    QTest::addColumn<QStringList>("listOut");
    QTest::addColumn<QStringList>("textsOut");
    // Deleting A moves B from place 1 to 0, and the memory with it. Confirming then stores B over
    // itself. Had the memory stayed at 1, B would have replaced C. The first code, which belonged
    // to A, goes too: -1 -1 0 becomes -1 0.
    QTest::newRow("a question before it deleted")
        << 1 << "delete 1" << 0 << QStringList{"2", "B", "b1;b2", "C", "c1;c2"}
        << QStringList{"1", "T", "-1 0 "};
    // B is gone and nothing is remembered, so confirming A's lines stores them nowhere, and C
    // keeps its place.
    QTest::newRow("itself deleted")
        << 1 << "delete 2" << int(NoQuestion) << QStringList{"2", "A", "a1;a2", "C", "c1;c2"}
        << QStringList{"1", "T", "-1 0 "};
    // Places before the deleted one do not move, so the memory stays at 0 and the text loses its
    // last code.
    QTest::newRow("a question after it deleted")
        << 0 << "delete 3" << 0 << QStringList{"2", "A", "a1;a2", "B", "b1;b2"}
        << QStringList{"1", "T", "-1 -1 "};
    // Place 0 holds C after the swap, and the memory stays at place 0 instead of following A to
    // place 2. Confirming C's lines there changes nothing. Following A would have put C in both
    // places.
    QTest::newRow("swapped with another")
        << 0 << "swap 1 3" << 0 << QStringList{"3", "C", "c1;c2", "B", "b1;b2", "A", "a1;a2"}
        << QStringList{"1", "T", "0 -1 -1 "};
}

void TestEditorQuestions::rememberedQuestionFollowsDeletionsNotSwaps()
{
    QFETCH(int, remembered);
    QFETCH(QString, action);
    QFETCH(int, rememberedAfter);
    QFETCH(QStringList, listOut);
    QFETCH(QStringList, textsOut);
    EditorWorld world;
    WriteBytes("List.txt", CrLf({"3", "A", "a1;a2", "B", "b1;b2", "C", "c1;c2"}));
    WriteBytes("textsFile.txt", CrLf({"1", "T", "-1 -1 0 "}));
    world.showEditor();
    Pick(QuestionsList(), remembered);
    EnterMemo(QuestionMemo());
    // The action is a word and one or two numbers, counted from 1 as the user sees the questions.
    const QStringList words = action.split(' ');
    if (words.first() == QLatin1String("delete")) {
        // The list counts from 0, so "delete 1" picks item 0.
        Pick(QuestionsList(), words.at(1).toInt() - 1);
        Click("Del");
    } else {
        // The fields take the numbers as the user writes them, with nothing subtracted.
        Control<QLineEdit>("Edit1")->setText(words.at(1));
        Control<QLineEdit>("Edit2")->setText(words.at(2));
        Click("Chang");
    }
    QCOMPARE(int(EditedQuestion), rememberedAfter);
    // Shows the first question without entering the memo, so the confirmation goes by the memory
    // left after the action.
    Pick(QuestionsList(), 0);
    Click("Button1");
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList());
    QCOMPARE(ReadBytes("List.txt"), CrLf(listOut));
    QCOMPARE(ReadBytes("textsFile.txt"), CrLf(textsOut));
}

void TestEditorQuestions::confirmingFewerThanThreeLines_data()
{
    // The item selected when confirming, -1 for none, and whether a question was remembered
    // beforehand. The last column holds the codes expected in the first text.
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("remembered");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QList<int>>("firstCodes");
    // Question 0 is remembered but question 1 is selected, and it is the selected one that goes.
    // Its code goes with it: -1 0 -4 becomes -1 -4.
    QTest::newRow("two lines delete the selected question")
        << 1 << true << QStringList{"Кашель", "Нет"} << QStringList{"Температура", "Насморк"}
        << QList<int>{-1, -4};
    // A question is remembered, but the deletion goes by the selection, so here nothing is
    // removed.
    QTest::newRow("two lines with nothing selected")
        << -1 << true << QStringList{"Кашель", "Нет"}
        << QStringList{"Температура", "Кашель", "Насморк"} << QList<int>{-1, 0, -4};
    // Three lines are enough to store, but no question was selected when the memo was entered, so
    // there is none to store them in.
    QTest::newRow("memo entered with nothing selected")
        << -1 << false << QStringList{"Новый", "Да", "Нет"}
        << QStringList{"Температура", "Кашель", "Насморк"} << QList<int>{-1, 0, -4};
}

void TestEditorQuestions::confirmingFewerThanThreeLines()
{
    QFETCH(int, selected);
    QFETCH(bool, remembered);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, questions);
    QFETCH(QList<int>, firstCodes);
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    if (remembered)
        Pick(QuestionsList(), 0);
    EnterMemo(QuestionMemo());
    // The memo was entered with question 0 selected or with none, and the memory must say which.
    QCOMPARE(EditedQuestion, remembered ? 0 : NoQuestion);
    // Selecting after the memo was entered separates the selected question from the remembered
    // one. Writing the caption into the field stands for no selection.
    if (selected >= 0)
        Pick(QuestionsList(), selected);
    else
        QuestionsList()->setFieldText(QStringLiteral("Вопросы"));
    QuestionMemo()->setLines(lines);
    Click("Button1");
    QStringList texts;
    for (const quest& q : EditQuests.questions)
        texts.append(QString::fromStdU16String(q.text));
    QCOMPARE(texts, questions);
    QCOMPARE(QuestionsList()->count(), questions.size());
    QCOMPARE(Codes(EditTexts.texts[0].answers), firstCodes);
    // The rule behind the deletions: a text has exactly one code for each question, at the same
    // index.
    for (const tex& t : EditTexts.texts)
        QCOMPARE(t.answers.size(), EditQuests.questions.size());
}

void TestEditorQuestions::longQuestionTextStaysOneText()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    // 22 characters repeated 20 times and trimmed at the end give 439, far more than one line of
    // the memo can show.
    const QString text = QStringLiteral("Бывает ли у вас озноб ").repeated(20).trimmed();
    Pick(QuestionsList(), 0);
    EnterMemo(QuestionMemo());
    QuestionMemo()->setLines({text, "Да", "Нет"});
    // Makes sure the text really wraps; otherwise the test would say nothing about lines split
    // only on screen.
    QVERIFY(QuestionMemo()->displayedLineCount() > 3);
    Click("Button1");
    // Confirming must go by the lines as entered and not by the rows they take up on screen.
    QCOMPARE(QString::fromStdU16String(EditQuests.questions[0].text), text);
    QCOMPARE(RowTexts(EditQuests.questions[0].answers), QStringList({"Да", "Нет"}));
}

// Answers are stored joined by ";": one typed inside an answer would come back as two answers
// and shift the answers every condition names. A question's text is stored whole.
void TestEditorQuestions::semicolonInAnAnswerIsRefused_data()
{
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("stored");
    const QStringList refused{"Ответ не может содержать точку с запятой."};
    // The second question as the file has it: its text, then its answers.
    const QStringList unchanged{"Кашель", "Нет", "Сухой", "Влажный"};
    QTest::newRow("inside an answer")
        << QStringList{"Кашель", "Нет", "Сухой;Влажный"} << refused << unchanged;
    QTest::newRow("ending the last answer")
        << QStringList{"Кашель", "Нет", "Да;"} << refused << unchanged;
    // Written to the file, this answer alone would make 256 parts, more than the reader accepts,
    // and the list could not be loaded in full again.
    QTest::newRow("an answer of 255 semicolons")
        << QStringList{"Кашель", QString(255, ';'), "Да"} << refused << unchanged;
    QTest::newRow("in the question's text")
        << QStringList{"Кашель; насморк", "Нет", "Да"} << QStringList{}
        << QStringList{"Кашель; насморк", "Нет", "Да"};
}

void TestEditorQuestions::semicolonInAnAnswerIsRefused()
{
    QFETCH(QStringList, memo);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, stored);
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Pick(QuestionsList(), 1);
    EnterMemo(QuestionMemo());
    QuestionMemo()->setLines(memo);
    Click("Button1");
    QCOMPARE(world.boxes.messages, messages);
    // The memo keeps what was typed in both outcomes, so after a refusal the user can correct it.
    QCOMPARE(QuestionMemo()->lines(), memo);
    // Saves and then reloads, so that the comparison below is with what reached the file.
    Click("Button5");
    Click("Button3");
    QCOMPARE(world.boxes.errors, QStringList());
    QCOMPARE(QString::fromStdU16String(EditQuests.questions[1].text), stored.first());
    // The first entry is the question's text, and the rest are its answers.
    QCOMPARE(RowTexts(EditQuests.questions[1].answers), stored.mid(1));
}

void TestEditorQuestions::addAndDeleteKeepConditionsInStep()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Pick(QuestionsList(), 0);
    QCOMPARE(QuestionMemo()->lineCount(), 4);
    Click("Add");
    QCOMPARE(Items(QuestionsList()).last(), QStringLiteral("Вопрос 4"));
    QCOMPARE(QuestionsList()->currentIndex(), 3);
    QCOMPARE(QuestionMemo()->lineCount(), 0);
    // A new question is stored with a single space for its text and no answers until it is
    // confirmed.
    QVERIFY(EditQuests.questions[3] == (quest{u" ", {}}));
    // Adding a question appends -1 to the codes of the texts: -1 0 -4 becomes -1 0 -4 -1.
    QCOMPARE(Codes(EditTexts.texts[0].answers), QList<int>({-1, 0, -4, -1}));
    QCOMPARE(Codes(EditTexts.texts[2].answers), QList<int>({-9, 7, 0, -1}));

    Pick(QuestionsList(), 1);
    Click("Del");
    // The items are numbered by place, so after a deletion they run from 1 without a gap.
    QCOMPARE(Items(QuestionsList()), QStringList({"Вопрос 1", "Вопрос 2", "Вопрос 3"}));
    QCOMPARE(QuestionsList()->currentIndex(), -1);
    QCOMPARE(QuestionsList()->currentText(), QStringLiteral("Вопросы"));
    QCOMPARE(QuestionMemo()->lineCount(), 0);
    // The third question has moved up into the place of the deleted one.
    QCOMPARE(QString::fromStdU16String(EditQuests.questions[1].text), QStringLiteral("Насморк"));
    // The code at index 1 is removed and those after it move down, as the questions did: -1 0 -4
    // -1 becomes -1 -4 -1. Removing any other index would tie conditions to the wrong questions.
    QCOMPARE(Codes(EditTexts.texts[0].answers), QList<int>({-1, -4, -1}));
    QCOMPARE(Codes(EditTexts.texts[1].answers), QList<int>({2, -3, -1}));
    QCOMPARE(Codes(EditTexts.texts[2].answers), QList<int>({-9, 0, -1}));

    // Nothing selected: nothing deleted.
    Click("Del");
    QCOMPARE(EditQuests.n, 3);
}

void TestEditorQuestions::swap_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The question texts and the third text's codes expected afterwards. The last column says
    // whether an exchange took place, which is what refreshes the memo.
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("exchanged");
    const QStringList unchanged{"Температура", "Кашель", "Насморк"};
    // The codes of the third text, chosen because all three differ, so that any exchange shows.
    const QList<int> codes{-9, 7, 0};
    // The codes trade places as their questions do: -9 7 0 becomes 0 7 -9.
    QTest::newRow("1 and 3") << "1"
                             << "3" << QStringList{"Насморк", "Кашель", "Температура"}
                             << QList<int>{0, 7, -9} << "" << true;
    // Exchanging a question with itself changes no data but counts as done, so the memo is
    // refreshed.
    QTest::newRow("2 and 2") << "2"
                             << "2" << unchanged << codes << "" << true;
    // Numbers start at 1, so 0 names no question and the request is dropped without a message; the
    // same goes for 4 with three questions.
    QTest::newRow("0 and 1") << "0"
                             << "1" << unchanged << codes << "" << false;
    QTest::newRow("1 and 4") << "1"
                             << "4" << unchanged << codes << "" << false;
    // 4294967297 is 2 to the power of 32, plus 1. Cut to 32 bits it would read as 1 and exchange
    // questions 3 and 1, so it must be refused as a number.
    QTest::newRow("above 32 bits") << "3"
                                   << "4294967297" << unchanged << codes
                                   << "\"4294967297\" не является целым числом." << false;
    // The lowest 32-bit integer: taking 1 from it to get an index would overflow, so the range has
    // to be checked first.
    QTest::newRow("lowest integer") << "-2147483648"
                                    << "1" << unchanged << codes << "" << false;
    QTest::newRow("empty field") << ""
                                 << "2" << unchanged << codes << "\"\" не является целым числом."
                                 << false;
}

void TestEditorQuestions::swap()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, questions);
    QFETCH(QList<int>, codes);
    QFETCH(QString, error);
    QFETCH(bool, exchanged);
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Pick(QuestionsList(), 0);
    // Emptied so that a refresh can be seen: four lines mean that the memo was filled again, none
    // that it was left alone.
    QuestionMemo()->clearLines();
    // setText() does not go through the key filter of the fields, so signs and empty text reach
    // the button's own checks.
    Control<QLineEdit>("Edit1")->setText(first);
    Control<QLineEdit>("Edit2")->setText(second);
    Click("Chang");

    QStringList texts;
    for (const quest& q : EditQuests.questions)
        texts.append(QString::fromStdU16String(q.text));
    QCOMPARE(texts, questions);
    QCOMPARE(Codes(EditTexts.texts[2].answers), codes);
    // The captions go by place and not by question, so an exchange leaves them as they were.
    QCOMPARE(Items(QuestionsList()), QStringList({"Вопрос 1", "Вопрос 2", "Вопрос 3"}));
    QCOMPARE(QuestionsList()->currentIndex(), 0);
    // The fields are cleared whenever both hold integers, even if these name no question. A field
    // that is not an integer leaves both as typed.
    if (error.isEmpty()) {
        QCOMPARE(world.boxes.errors, QStringList());
        QCOMPARE(Control<QLineEdit>("Edit1")->text(), QString());
        QCOMPARE(Control<QLineEdit>("Edit2")->text(), QString());
    } else {
        QCOMPARE(world.boxes.errors, QStringList{error});
        QCOMPARE(Control<QLineEdit>("Edit1")->text(), first);
        QCOMPARE(Control<QLineEdit>("Edit2")->text(), second);
    }
    // The memo is refreshed only by an exchange that happened.
    QCOMPARE(QuestionMemo()->lineCount(), exchanged ? 4 : 0);
    // The selection stays at place 0, so the memo must now begin with the question that was moved
    // there.
    if (exchanged)
        QCOMPARE(QuestionMemo()->line(0), questions.first() + "\n\r");
}

void TestEditorQuestions::numberFieldsTakeOnlyDigits_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The letters, the minus, the space, the dot and the semicolon are all dropped, and the digits
    // keep their order.
    QTest::newRow("letters and signs") << "Edit1"
                                       << "1a2-b 3.;"
                                       << "123";
    QTest::newRow("Cyrillic") << "Edit2"
                              << "4й5Ж"
                              << "45";
    // Enter arrives as the character "\r" and must not end up in the field.
    QTest::newRow("Enter") << "Edit1"
                           << "7\r"
                           << "7";
}

void TestEditorQuestions::numberFieldsTakeOnlyDigits()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    EditorWorld world;
    world.showEditor();
    auto* edit = Control<QLineEdit>(field.toLatin1().constData());
    // Typed one character at a time, as the keyboard delivers them.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, edit, c == '\r' ? Qt::Key_Return : Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
    // The characters refused must also leave the digits around them untouched.
    QCOMPARE(edit->text(), shown);

    // Backspace gets through; keys that type nothing are not affected.
    edit->setText(QStringLiteral("123"));
    // Puts the cursor at the end with nothing selected, so that Backspace removes just the 3.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("12"));
    // Left puts the cursor between 1 and 2, so Delete removes the 2. Both keys have to pass the
    // filter.
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("1"));
}

void TestEditorQuestions::oneByteCountsAreNotExceeded()
{
    EditorWorld world;
    // The first line is the count, and each question adds two more, so the file has 511 lines.
    QStringList lines{"255"};
    for (int i = 1; i <= 255; ++i)
        lines << QStringLiteral("Вопрос номер %1").arg(i) << "Да;Нет";
    WriteBytes("List.txt", CrLf(lines));
    // No texts at all, so the list can be read without any codes to match 255 questions.
    WriteBytes("textsFile.txt", CrLf({"0"}));
    world.showEditor();
    QCOMPARE(EditQuests.n, 255);

    // A 256th question has to be refused before anything changes: the vector and the visible list
    // both stay at 255.
    Click("Add");
    QCOMPARE(world.boxes.messages, QStringList{"В опроснике может быть не больше 255 вопросов."});
    QCOMPARE(EditQuests.questions.size(), 255u);
    QCOMPARE(QuestionsList()->count(), 255);

    Pick(QuestionsList(), 0);
    EnterMemo(QuestionMemo());
    QStringList memo{"Много ответов"};
    // 256 answers below the question's line, one more than allowed.
    for (int i = 1; i <= 256; ++i)
        memo << QString::number(i);
    QuestionMemo()->setLines(memo);
    // Drops the message about the questions, so that the next comparison sees only the one about
    // answers.
    world.boxes.clear();
    Click("Button1");
    QCOMPARE(world.boxes.messages, QStringList{"У вопроса может быть не больше 255 ответов."});
    // A refused confirmation stores nothing, not even the new text of the question.
    QCOMPARE(QString::fromStdU16String(EditQuests.questions[0].text),
             QStringLiteral("Вопрос номер 1"));

    // Leaves 255 answers, the largest number that must be accepted.
    memo.removeLast();
    QuestionMemo()->setLines(memo);
    Click("Button1");
    QCOMPARE(EditQuests.questions[0].answers.size(), 255u);
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList());
    Click("Button3");
    // Read back from the file with all 255 answers, so the editor's limit and the reader's are the
    // same.
    QCOMPARE(EditQuests.questions[0].answers.size(), 255u);
}

QTEST_MAIN(TestEditorQuestions)
#include "test_editor_questions.moc"

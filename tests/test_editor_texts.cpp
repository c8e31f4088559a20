// The editor's text page: a text with one condition row per question, confirmed, added, deleted.

#include "editortesttools.h"

#include "kit/autolabel.h"
#include "kit/fonts.h"
#include "kit/rounding.h"
#include "kit/scrollbox.h"

#include <QAction>

namespace {

// Rows count from 0 as in CondRows, while the object names count from 1, so row 0 looks up
// "CondLabel1". The temporary QByteArray lives until the whole return expression is done, which
// keeps constData() valid during the lookup.
AutoLabel* RowLabel(int row)
{
    return Control<AutoLabel>(("CondLabel" + QByteArray::number(row + 1)).constData());
}
PlainCombo* RowAnswer(int row)
{
    return Control<PlainCombo>(("CondAnswer" + QByteArray::number(row + 1)).constData());
}
PlainCombo* RowMode(int row)
{
    return Control<PlainCombo>(("CondMode" + QByteArray::number(row + 1)).constData());
}

// Counts the widgets themselves inside the scroll box rather than the entries of CondRows, so a
// row dropped from the vector but still on the page is noticed. Labels and combo boxes are counted
// by type whatever their names, the button by name. Three questions give 3 labels + 6 combo boxes
// + 1 button = 10.
int GeneratedCount()
{
    QWidget* box = Control<ScrollBox>("ScrollBox1")->content();
    return box->findChildren<AutoLabel*>().size() + box->findChildren<PlainCombo*>().size() +
           box->findChildren<QPushButton*>(QStringLiteral("ConfirmButton")).size();
}

} // namespace

// The tests reach the editor through shared globals (EditTexts, EditQuests, CondRows,
// ConfirmButton), so each test sets up its own EditorWorld before touching them. Most then trigger
// N2 and pick a text, which builds the rows.
class TestEditorTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void rowsShowCodes_data();
    void rowsShowCodes();
    void rowGeometry();
    void noQuestionsLeaveOnlyTheButton();
    void confirmStoresRows_data();
    void confirmStoresRows();
    void textRoundTripsThroughTheFile();
    void shiftEnterStartsALineOfTheText();
    void shortConditionListIsNeverOverrun();
    void addedTextAsksForFirstAnswers();
    void textCountIsOneByte();
    void deleteRemovesTextAndRows();
    void itemsAfterFewerTextsOnDisk();
};

void TestEditorTexts::initTestCase()
{
    InitGuiTestCase();
}

// Qt Test calls this after each test function and after each data row. The EditorWorld is local to
// the test, so it has already been destroyed here, and a window still open would be a leftover of
// that case.
void TestEditorTexts::cleanup()
{
    VerifyNoWindowLeft();
}

// One code per question holds both mode and answer. -1 is "Не важно", a code k >= 0 is "И" with
// answer index k, and "Или" with answer index k is stored as -(k + 2), which keeps it clear of -1.
void TestEditorTexts::rowsShowCodes_data()
{
    QTest::addColumn<int>("text");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<int>>("confirmed");
    // -4 reads back as "Или" with index 4 - 2 = 2. A row with "Не важно" shows index 0, and
    // confirming without a change gives the same three codes.
    QTest::newRow("-1 0 -4") << 0 << QStringList{"Не важно", "И", "Или"} << QList<int>{0, 0, 2}
                             << QList<int>{-1, 0, -4};
    QTest::newRow("2 -1 -3") << 1 << QStringList{"И", "Не важно", "Или"} << QList<int>{2, 0, 1}
                             << QList<int>{2, -1, -3};
    // Codes naming answers the questions do not have: no answer shown, "Не важно" stored.
    QTest::newRow("-9 7 0") << 2 << QStringList{"Или", "И", "И"} << QList<int>{-1, -1, 0}
                            << QList<int>{-1, -1, 0};
}

void TestEditorTexts::rowsShowCodes()
{
    QFETCH(int, text);
    QFETCH(QStringList, modes);
    QFETCH(QList<int>, answers);
    QFETCH(QList<int>, confirmed);
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), text);
    QCOMPARE(TextMemo()->lines(),
             QStringList{QString::fromStdU16String(EditTexts.texts[text].text)});
    QCOMPARE(CondRows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(RowLabel(i)->caption(), QString::fromStdU16String(EditQuests.questions[i].text));
        QCOMPARE(Items(RowAnswer(i)), RowTexts(EditQuests.questions[i].answers));
        QCOMPARE(Items(RowMode(i)), QStringList({"Не важно", "И", "Или"}));
        QCOMPARE(RowMode(i)->currentText(), modes[i]);
        QCOMPARE(RowAnswer(i)->currentIndex(), answers[i]);
        // The vector must point at the very widgets found by name, since later tests use both ways
        // to reach a row.
        QCOMPARE(CondRows[i].Label, RowLabel(i));
        QCOMPARE(CondRows[i].Answer, RowAnswer(i));
        QCOMPARE(CondRows[i].Mode, RowMode(i));
    }
    Click("ConfirmButton");
    QCOMPARE(Codes(EditTexts.texts[text].answers), confirmed);
}

void TestEditorTexts::rowGeometry()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Control<QAction>("N2")->trigger();
    // A question long enough to wrap makes its row taller and moves the later rows down.
    EditQuests.questions[1].text = u"Был ли у вас кашель в последние три дня, и если был, то какой "
                                   u"именно: сухой, влажный или лающий, днём или по ночам?";
    Pick(TextsList(), 0);
    QCOMPARE(RowLabel(0)->y(), 337);
    QVERIFY(RowLabel(1)->height() > RowLabel(0)->height());
    // Follows the layout from the first row down: each pass checks a row at y and then works out
    // where the next must start, so one wrong height shows up in every row below it.
    int y = 337;
    for (int i = 0; i < 3; ++i) {
        AutoLabel* label = RowLabel(i);
        QCOMPARE(label->geometry().topLeft(), QPoint(4, y));
        QCOMPARE(label->width(), 462);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(FontPoints(label->font()), 10);
        // Both combo boxes are centred on the height of their label. With a label 60 high and a
        // combo box 24 high the offset is 18. A label lower than the combo box gives a negative
        // offset, putting the combo box above the top of the label.
        const int top = y + rnd((label->height() - RowAnswer(i)->height()) / 2.0);
        QCOMPARE(RowAnswer(i)->geometry(), QRect(476, top, 98, RowAnswer(i)->height()));
        QCOMPARE(RowMode(i)->geometry(), QRect(584, top, 58, RowAnswer(i)->height()));
        QCOMPARE(RowAnswer(i)->color(), QColor(249, 247, 237));
        QVERIFY(RowAnswer(i)->isVisible());
        // The gap is counted from the bottom of the label, not of the combo boxes. After the last
        // pass y is the top of the button, which is checked below.
        y = label->y() + label->height() + 20;
    }
    auto* button = Control<QPushButton>("ConfirmButton");
    QCOMPARE(button, ConfirmButton);
    QCOMPARE(button->geometry(), QRect(487, y, 156, 25));
    QCOMPARE(button->text(), QStringLiteral("Подтвердить изменения"));
    // The box scrolls down to the button.
    auto* box = Control<ScrollBox>("ScrollBox1");
    QVERIFY(box->content()->height() >= y + 25);
}

void TestEditorTexts::noQuestionsLeaveOnlyTheButton()
{
    EditorWorld world;
    WriteBytes("List.txt", CrLf({"0"}));
    // The file holds the number of texts, then two lines for each: the text and its codes. With no
    // questions the line of codes is empty but still present.
    WriteBytes("textsFile.txt", CrLf({"1", "Текст без условий", ""}));
    world.showEditor();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), 0);
    QVERIFY(CondRows.empty());
    // Just the button is left, and it takes the place where the first row would have started.
    QCOMPARE(GeneratedCount(), 1);
    QCOMPARE(ConfirmButton->geometry().topLeft(), QPoint(487, 337));
}

// Each case picks a row whose seeded code differs from the expected one (0 to -1, -1 to 1, -1 to
// -4, -4 to -2), so a confirm that stored nothing would fail them all.
void TestEditorTexts::confirmStoresRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("code");
    QTest::newRow("Не важно whatever the answer") << 1 << 0 << 2 << -1;
    QTest::newRow("И with the second answer") << 0 << 1 << 1 << 1;
    QTest::newRow("Или with the third answer") << 0 << 2 << 2 << -4;
    QTest::newRow("Или with the first answer") << 2 << 2 << 0 << -2;
}

void TestEditorTexts::confirmStoresRows()
{
    QFETCH(int, row);
    QFETCH(int, mode);
    QFETCH(int, answer);
    QFETCH(int, code);
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), 0);
    Pick(RowMode(row), mode);
    Pick(RowAnswer(row), answer);
    // Choosing stores nothing by itself.
    QCOMPARE(Codes(EditTexts.texts[0].answers), QList<int>({-1, 0, -4}));
    Click("ConfirmButton");
    QCOMPARE(EditTexts.texts[0].answers[row], code);
}

void TestEditorTexts::textRoundTripsThroughTheFile()
{
    EditorWorld world;
    world.seed("basic");
    // Read before the editor opens, to prove later that saving leaves an unchanged question list
    // byte for byte the same.
    const QByteArray list = ReadBytes("List.txt");
    world.showEditor();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), 1);
    // Lines typed separately are glued together; stray line breaks inside a line go.
    TextMemo()->setLines({"Обратитесь", " к врачу\n сегодня."});
    Pick(RowMode(0), 2);
    Pick(RowAnswer(0), 1);
    Click("ConfirmButton");
    QCOMPARE(QString::fromStdU16String(EditTexts.texts[1].text),
             QStringLiteral("Обратитесь к врачу сегодня."));
    // The memo, the rows and the list stay as they are.
    QCOMPARE(TextMemo()->lineCount(), 2);
    QCOMPARE(TextsList()->currentIndex(), 1);

    // Only the confirmed text changes on disk: "Или" with index 1 becomes -(1 + 2) = -3. The third
    // text was never confirmed, so its codes -9 and 7 are written as they were read.
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList());
    QCOMPARE(ReadBytes("List.txt"), list);
    QCOMPARE(ReadBytes("textsFile.txt"),
             CrLf({"3", "Пейте больше воды.", "-1 0 -4 ", "Обратитесь к врачу сегодня.",
                   "-3 -1 -3 ", "Отдыхайте.", "-9 7 0 "}));
    // A copy taken before Button3 reads the files again, so the comparison covers the whole write
    // and read.
    const textList saved = EditTexts;
    Click("Button3");
    QVERIFY(EditTexts == saved);
}

// Shift+Enter starts a new line as Enter does, so the text is stored glued as one line with no
// line separator inside.
void TestEditorTexts::shiftEnterStartsALineOfTheText()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), 1);
    TextMemo()->clearLines();
    EnterMemo(TextMemo());
    QTest::keyClicks(TextMemo(), "Drink");
    QTest::keyClick(TextMemo(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(TextMemo(), "water.");
    QCOMPARE(TextMemo()->lines(), QStringList({"Drink", "water."}));
    Click("ConfirmButton");
    QCOMPARE(QString::fromStdU16String(EditTexts.texts[1].text), QStringLiteral("Drinkwater."));
}

void TestEditorTexts::shortConditionListIsNeverOverrun()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Control<QAction>("N2")->trigger();
    // Adding a question appends -1 to the codes of the text, so existing texts do not start to
    // depend on the new question.
    Form2->AddClick(nullptr);
    QCOMPARE(Codes(EditTexts.texts[0].answers), QList<int>({-1, 0, -4, -1}));
    // A list that lacks codes, as after a text file that could not be read to its end.
    EditTexts.texts[0].answers = {2};
    Pick(TextsList(), 0);
    QCOMPARE(CondRows.size(), 4u);
    QCOMPARE(RowMode(0)->currentText(), QStringLiteral("И"));
    for (int i = 1; i < 4; ++i)
        QCOMPARE(RowMode(i)->currentText(), QStringLiteral("Не важно"));
    Click("ConfirmButton");
    QCOMPARE(Codes(EditTexts.texts[0].answers), QList<int>({2, -1, -1, -1}));

    // Rows left from more questions than there are now store no code beyond the questions.
    QCOMPARE(QuestionsList()->currentIndex(), 3);
    Form2->DelClick(nullptr);
    QCOMPARE(Codes(EditTexts.texts[0].answers), QList<int>({2, -1, -1}));
    Click("ConfirmButton");
    QCOMPARE(Codes(EditTexts.texts[0].answers), QList<int>({2, -1, -1}));
}

void TestEditorTexts::addedTextAsksForFirstAnswers()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), 0);
    Click("Button2");
    QCOMPARE(Items(TextsList()).last(), QStringLiteral("Текст 4"));
    QCOMPARE(TextsList()->currentIndex(), 3);
    QCOMPARE(TextMemo()->lines(), QStringList{""});
    // A new text starts with code 0 for each question, which is "И" with the first answer, unlike
    // a new question, which gives existing texts -1.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(RowMode(i)->currentText(), QStringLiteral("И"));
        QCOMPARE(RowAnswer(i)->currentIndex(), 0);
    }
    TextMemo()->setLines({"Новый совет"});
    Click("ConfirmButton");
    QVERIFY(EditTexts.texts[3] == (tex{u"Новый совет", {0, 0, 0}}));
    // The count n is kept apart from the vector, so it has to be checked on its own.
    QCOMPARE(EditTexts.n, 4);
}

void TestEditorTexts::textCountIsOneByte()
{
    EditorWorld world;
    // 255 is the largest count one byte can hold; one more would wrap to 0. With no questions,
    // each text is followed by an empty line of codes.
    QStringList lines{"255"};
    for (int i = 1; i <= 255; ++i)
        lines << QStringLiteral("Совет %1").arg(i) << "";
    WriteBytes("List.txt", CrLf({"0"}));
    WriteBytes("textsFile.txt", CrLf(lines));
    world.showEditor();
    Control<QAction>("N2")->trigger();
    // Index 199 is beyond 127, so an index squeezed into a signed byte would not reach "Совет
    // 200".
    Pick(TextsList(), 199);
    QCOMPARE(TextMemo()->lines(), QStringList{"Совет 200"});
    Click("Button2");
    // The refused text must leave no trace: the vector, the list and the selection are all as
    // before the click.
    QCOMPARE(world.boxes.messages, QStringList{"В опроснике может быть не больше 255 текстов."});
    QCOMPARE(EditTexts.texts.size(), 255u);
    QCOMPARE(TextsList()->count(), 255);
    QCOMPARE(TextsList()->currentIndex(), 199);
}

void TestEditorTexts::deleteRemovesTextAndRows()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), 0);
    // The full set of three rows and the button, so the 0 after the deletion means that widgets
    // really went away.
    QCOMPARE(GeneratedCount(), 10);
    Click("Button6");
    // The captions are numbered by position, so the former second text is now "Текст 1" and its
    // contents move to index 0.
    QCOMPARE(Items(TextsList()), QStringList({"Текст 1", "Текст 2"}));
    QCOMPARE(TextsList()->currentIndex(), -1);
    QCOMPARE(TextsList()->currentText(), QStringLiteral("Тексты"));
    QCOMPARE(TextMemo()->lineCount(), 0);
    QCOMPARE(GeneratedCount(), 0);
    QVERIFY(CondRows.empty());
    // The pointer has to be null again, not left pointing at the removed button.
    QVERIFY(!ConfirmButton);
    QCOMPARE(QString::fromStdU16String(EditTexts.texts[0].text),
             QStringLiteral("Обратитесь к врачу."));
    QCOMPARE(EditTexts.n, 2);
    // Nothing selected: nothing deleted, and a confirm button would store nothing.
    Click("Button6");
    QCOMPARE(EditTexts.n, 2);
}

void TestEditorTexts::itemsAfterFewerTextsOnDisk()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), 2);
    // Index 2 is selected while the file now holds a single text, so keeping the selection over
    // the reload would point past the end of the vector.
    WriteBytes("textsFile.txt", CrLf({"1", "Единственный", "0 0 0 "}));
    Click("Button3");
    QCOMPARE(Items(TextsList()), QStringList{"Текст 1"});
    QCOMPARE(TextsList()->currentIndex(), -1);
    // The rows of the text shown before stay, but confirming into no text stores nothing.
    QCOMPARE(CondRows.size(), 3u);
    Click("ConfirmButton");
    // The old rows still show the codes -9 7 0, so codes of 0 0 0 here prove that nothing from
    // them was stored.
    QVERIFY(EditTexts.texts[0] == (tex{u"Единственный", {0, 0, 0}}));
    QCOMPARE(EditTexts.texts.size(), 1u);
}

QTEST_MAIN(TestEditorTexts)
#include "test_editor_texts.moc"

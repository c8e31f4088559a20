// "Применить": blank entries dropped, conditions kept in step, both files replaced together.

#include "editortesttools.h"

#include "Unit1.h"
#include "startup.h"

#include "kit/autolabel.h"
#include "kit/fonts.h"
#include "kit/pagecontrol.h"

#include <QAction>

#include <sys/stat.h>

class TestEditorSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void blankEntriesAreDropped_data();
    void blankEntriesAreDropped();
    void firstCharacterZeroIsBlank();
    void unconfirmedNewEntriesVanishFromLists();
    void rowsFollowCleanedQuestions();
    void savingTwiceWritesTheSameFiles();
    void failedSaveChangesNoFile_data();
    void failedSaveChangesNoFile();
    void closingShowsTheSavedQuestionsInTheMainWindow();
};

void TestEditorSave::initTestCase()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    RegisterFonts();
}

void TestEditorSave::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestEditorSave::blankEntriesAreDropped_data()
{
    QTest::addColumn<QStringList>("listIn");
    QTest::addColumn<QStringList>("textsIn");
    QTest::addColumn<QStringList>("listOut");
    QTest::addColumn<QStringList>("textsOut");

    QTest::newRow("blank question goes with its codes")
        << QStringList{"3", "A", "a1;a2", " ", "b1", "C", "c1;c2"}
        << QStringList{"1", "T", "1 0 -3 "} << QStringList{"2", "A", "a1;a2", "C", "c1;c2"}
        << QStringList{"1", "T", "1 -3 "};
    QTest::newRow("two blank questions in a row, one a word after a blank")
        << QStringList{"4", "A", "x", "", "y", " слово", "z", "D", "w"}
        << QStringList{"1", "T", "0 -2 0 -2 "} << QStringList{"2", "A", "x", "D", "w"}
        << QStringList{"1", "T", "0 -2 "};
    QTest::newRow("all answers blank")
        << QStringList{"1", "A", " ;"} << QStringList{"2", "T", "0 ", "U", "-3 "}
        << QStringList{"1", "A", ""} << QStringList{"2", "T", "-1 ", "U", "-1 "};
    QTest::newRow("one answer left")
        << QStringList{"1", "A", "x; "} << QStringList{"2", "T", "0 ", "U", "-3 "}
        << QStringList{"1", "A", "x"} << QStringList{"2", "T", "0 ", "U", "-1 "};
    // Answers: "  " (dropped), "a b" (0), " " (dropped), "c" (1); the last code names no answer.
    QTest::newRow("codes follow their answers")
        << QStringList{"1", "A", "  ;a b; ;c"}
        << QStringList{"6",  "T1",  "1 ", "T2", "3 ", "T3", "-5 ",
                       "T4", "-3 ", "T5", "2 ", "T6", "9 "}
        << QStringList{"1", "A", "a b;c"}
        << QStringList{"6",  "T1",  "0 ", "T2",  "1 ", "T3", "-3 ",
                       "T4", "-2 ", "T5", "-1 ", "T6", "9 "};
    QTest::newRow("blank texts") << QStringList{"1", "A", "x"}
                                 << QStringList{"4",     "",    "0 ", " совет", "0 ",
                                                "Совет", "-1 ", " ",  "0 "}
                                 << QStringList{"1", "A", "x"} << QStringList{"1", "Совет", "-1 "};
    QTest::newRow("no questions, a text without codes")
        << QStringList{"0"} << QStringList{"1", "T", ""} << QStringList{"0"}
        << QStringList{"1", "T", ""};
}

void TestEditorSave::blankEntriesAreDropped()
{
    QFETCH(QStringList, listIn);
    QFETCH(QStringList, textsIn);
    QFETCH(QStringList, listOut);
    QFETCH(QStringList, textsOut);
    EditorWorld world;
    WriteBytes("List.txt", CrLf(listIn));
    WriteBytes("textsFile.txt", CrLf(textsIn));
    world.showEditor();
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList());
    QCOMPARE(ReadBytes("List.txt"), CrLf(listOut));
    QCOMPARE(ReadBytes("textsFile.txt"), CrLf(textsOut));
    // Memory is what was written, and the lists name what is left.
    QCOMPARE(QuestionsList()->count(), EditQuests.n);
    QCOMPARE(TextsList()->count(), EditTexts.n);
    const questList quests = EditQuests;
    const textList texts = EditTexts;
    Click("Button3");
    QCOMPARE(EditQuests.n, quests.n);
    QVERIFY(EditTexts == texts);
}

void TestEditorSave::firstCharacterZeroIsBlank()
{
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    EditQuests.questions[0].text.front() = u'\0';
    EditQuests.questions[1].answers[1] = std::u16string(1, u'\0') + u"Сухой";
    EditTexts.texts[2].text.front() = u'\0';
    Click("Button5");
    QCOMPARE(ReadBytes("List.txt"),
             CrLf({"2", "Кашель", "Нет;Влажный", "Насморк", "Нет;Есть;Сильный"}));
    QCOMPARE(ReadBytes("textsFile.txt"),
             CrLf({"2", "Пейте больше воды.", "0 -4 ", "Обратитесь к врачу.", "-1 -3 "}));
}

void TestEditorSave::unconfirmedNewEntriesVanishFromLists()
{
    EditorWorld world;
    world.seed("basic");
    const QByteArray list = ReadBytes("List.txt");
    const QByteArray texts = ReadBytes("textsFile.txt");
    world.showEditor();
    Pick(QuestionsList(), 0);
    EnterMemo(QuestionMemo());
    Click("Add");
    QuestionMemo()->setLines({"набросок"});
    // To the text page without reloading, as after a save.
    Control<PageControl>("PageControl1")->setActivePageIndex(1);
    Pick(TextsList(), 0);
    Click("Button2");
    TextMemo()->setLines({"черновик"});
    QCOMPARE(CondRows.size(), 4u);

    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList());
    QCOMPARE(ReadBytes("List.txt"), list);
    QCOMPARE(ReadBytes("textsFile.txt"), texts);
    QCOMPARE(Items(QuestionsList()), QStringList({"Вопрос 1", "Вопрос 2", "Вопрос 3"}));
    QCOMPARE(QuestionsList()->currentText(), QStringLiteral("Вопросы"));
    QCOMPARE(Items(TextsList()), QStringList({"Текст 1", "Текст 2", "Текст 3"}));
    QCOMPARE(TextsList()->currentIndex(), -1);
    QCOMPARE(TextsList()->currentText(), QStringLiteral("Тексты"));
    // The rows of the dropped text vanish; the memos and the remembered question stay.
    QVERIFY(CondRows.empty());
    QVERIFY(!ConfirmButton);
    QCOMPARE(TextMemo()->lines(), QStringList{"черновик"});
    QCOMPARE(QuestionMemo()->lines(), QStringList{"набросок"});
    QCOMPARE(EditedQuestion, 0);
    for (const tex& t : EditTexts.texts)
        QCOMPARE(t.answers.size(), 3u);
}

void TestEditorSave::rowsFollowCleanedQuestions()
{
    EditorWorld world;
    WriteBytes("List.txt", CrLf({"3", "A", "a1;a2", " ", "b1", "C", " ;c1"}));
    WriteBytes("textsFile.txt", CrLf({"1", "T", "1 0 -3 "}));
    world.showEditor();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), 0);
    TextMemo()->setLines({"T и ещё"});
    QCOMPARE(CondRows.size(), 3u);
    Click("Button5");
    QCOMPARE(ReadBytes("textsFile.txt"), CrLf({"1", "T", "1 -2 "}));
    // Rebuilt for the questions that are left, the memo untouched.
    QCOMPARE(CondRows.size(), 2u);
    QCOMPARE(CondRows[1].Label->caption(), QStringLiteral("C"));
    QCOMPARE(Items(CondRows[1].Answer), QStringList{"c1"});
    QCOMPARE(CondRows[1].Mode->currentText(), QStringLiteral("Или"));
    QCOMPARE(CondRows[1].Answer->currentIndex(), 0);
    QCOMPARE(TextMemo()->lines(), QStringList{"T и ещё"});
    Click("ConfirmButton");
    QVERIFY(EditTexts.texts[0] == (tex{u"T и ещё", {1, -2}}));
}

void TestEditorSave::savingTwiceWritesTheSameFiles()
{
    EditorWorld world;
    WriteBytes("List.txt", CrLf({"2", " ", "x", "A", "a; ;b"}));
    WriteBytes("textsFile.txt", CrLf({"2", "", "0 0 ", "T", "0 -4 "}));
    world.showEditor();
    Click("Button5");
    const QByteArray list = ReadBytes("List.txt");
    const QByteArray texts = ReadBytes("textsFile.txt");
    QCOMPARE(list, CrLf({"1", "A", "a;b"}));
    QCOMPARE(texts, CrLf({"1", "T", "-3 "}));
    Click("Button5");
    QCOMPARE(ReadBytes("List.txt"), list);
    QCOMPARE(ReadBytes("textsFile.txt"), texts);
}

void TestEditorSave::failedSaveChangesNoFile_data()
{
    QTest::addColumn<QString>("readOnly");
    QTest::addColumn<int>("questionsLeft");
    QTest::addColumn<int>("textsLeft");
    QTest::newRow("List.txt read-only: nothing cleaned") << "List.txt" << 4 << 4;
    QTest::newRow("textsFile.txt read-only: questions cleaned") << "textsFile.txt" << 3 << 4;
}

void TestEditorSave::failedSaveChangesNoFile()
{
    QFETCH(QString, readOnly);
    QFETCH(int, questionsLeft);
    QFETCH(int, textsLeft);
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    // A blank question and a blank text for the cleanup to drop, and a real change.
    Click("Add");
    Control<PageControl>("PageControl1")->setActivePageIndex(1);
    Pick(TextsList(), 0);
    Pick(CondRows[0].Mode, 1);
    Click("ConfirmButton");
    Click("Button2");
    const QByteArray list = ReadBytes("List.txt");
    const QByteArray texts = ReadBytes("textsFile.txt");
    QVERIFY(chmod(readOnly.toLocal8Bit().constData(), 0444) == 0);

    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList{"File access denied."});
    QCOMPARE(ReadBytes("List.txt"), list);
    QCOMPARE(ReadBytes("textsFile.txt"), texts);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"List.txt", "textsFile.txt"}));
    QCOMPARE(EditQuests.n, questionsLeft);
    QCOMPARE(QuestionsList()->count(), questionsLeft);
    QCOMPARE(EditTexts.n, textsLeft);
    QCOMPARE(TextsList()->count(), textsLeft);
    for (const tex& t : EditTexts.texts)
        QCOMPARE(t.answers.size(), EditQuests.questions.size());
}

void TestEditorSave::closingShowsTheSavedQuestionsInTheMainWindow()
{
    EditorWorld world(false);
    world.seed("basic");
    QVERIFY(QFile::copy(QStringLiteral(SYMPTRA_SAMPLES "/button.png"), "button.png"));
    CreateForms(Edition::Administrator);
    ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QCOMPARE(QuestRows.size(), 3u);

    Form1->findChild<QAction*>(QStringLiteral("N1"))->trigger();
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form1->isEnabled());
    QVERIFY(Form2->isEnabled());
    Pick(QuestionsList(), 0);
    EnterMemo(QuestionMemo());
    QuestionMemo()->setLines({"Какая температура?", "Нормальная", "Высокая"});
    Click("Button1");
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList());

    QVERIFY(Form2->close());
    QVERIFY(Form1->isEnabled());
    QTRY_COMPARE(QuestRows[0].Label->caption(), QStringLiteral("Какая температура?"));
    QCOMPARE(QuestRows[0].Combo->count(), 2);
    QVERIFY(Form1->isActiveWindow());
    DestroyForms();
}

QTEST_MAIN(TestEditorSave)
#include "test_editor_save.moc"

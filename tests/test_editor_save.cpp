// "Применить": blank entries dropped, conditions kept in step, both files replaced together.

#include "editortesttools.h"
#include "holdwait.h"
#include "textreader.h"

#include "Unit1.h"
#include "startup.h"

#include "kit/autolabel.h"
#include "kit/fonts.h"
#include "kit/pagecontrol.h"

#include <QAction>

#include <sys/stat.h>

#include <random>

namespace {

// Blank as the cleanup sees it: empty, or starting with code 0 or a blank.
bool Blank(const std::u16string& s)
{
    return s.empty() || s.front() == u'\0' || s.front() == u' ';
}

// A small random questionnaire as the lines of its two files, with blank questions, answers and
// texts among the others and codes of every kind, some naming answers beyond the last.
struct GeneratedFiles {
    QStringList list;
    QStringList texts;
};

GeneratedFiles Generate(std::mt19937& random)
{
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto pick = [&](const QStringList& from) { return from.at(below(from.size())); };
    const QStringList blanks{"", " ", " слово", "  "};
    GeneratedFiles files;
    const int questions = below(8);
    std::vector<int> answerCounts;
    files.list << QString::number(questions);
    for (int j = 0; j < questions; ++j) {
        files.list << (below(6) == 0 ? pick(blanks) : QStringLiteral("Вопрос %1").arg(j + 1));
        QStringList answers;
        const int count = below(8) == 0 ? 1 : 1 + below(4);
        for (int a = 0; a < count; ++a)
            answers << (below(3) == 0 ? pick(blanks) : QStringLiteral("ответ %1").arg(a + 1));
        files.list << answers.join(QLatin1Char(';'));
        answerCounts.push_back(count);
    }
    const int texts = 1 + below(10);
    files.texts << QString::number(texts);
    for (int k = 0; k < texts; ++k) {
        files.texts << (below(6) == 0 ? pick(blanks) : QStringLiteral("Совет %1").arg(k + 1));
        QString codes;
        for (int j = 0; j < questions; ++j) {
            const int answer = below(answerCounts[static_cast<std::size_t>(j)] + 1);
            const int kind = below(3);
            codes += QString::number(kind == 0 ? -1 : kind == 1 ? answer : -answer - 2) + ' ';
        }
        files.texts << codes;
    }
    return files;
}

// Where the questions and answers of a questionnaire go when it is saved, by the saving rules:
// blank questions and blank answers are dropped; a question whose answers are all blank keeps
// one empty answer, which stands for its last (default) answer.
struct SavedPlaces {
    std::vector<std::size_t> question;            // new position -> old position
    std::vector<std::vector<std::size_t>> answer; // new question, new answer -> old answer
    std::vector<bool> questionKept;               // by old position
};

SavedPlaces PlacesAfterSaving(const questList& quests)
{
    SavedPlaces places;
    for (std::size_t j = 0; j < quests.questions.size(); ++j) {
        const quest& q = quests.questions[j];
        places.questionKept.push_back(!Blank(q.text));
        if (Blank(q.text))
            continue;
        std::vector<std::size_t> kept;
        for (std::size_t a = 0; a < q.answers.size(); ++a) {
            if (!Blank(q.answers[a]))
                kept.push_back(a);
        }
        if (kept.empty())
            kept.push_back(q.answers.size() - 1);
        places.question.push_back(j);
        places.answer.push_back(kept);
    }
    return places;
}

const QString ChangedQuestion =
    QStringLiteral("Опросник изменён на другом компьютере после того, как вы открыли его здесь. "
                   "Заменить его вашими изменениями?");

void PutSample()
{
    for (const char* name : {"List.txt", "textsFile.txt"}) {
        QFile::remove(TestFile(name));
        QVERIFY(
            QFile::copy(QStringLiteral(SYMPTRA_SAMPLES "/") + QLatin1String(name), TestFile(name)));
        QVERIFY(QFile(TestFile(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
}

// Another administrator's station saves the folder's questionnaire with a question added at the
// end, "Не важно" for it in every text.
void OtherStationAddsAQuestion()
{
    const QuestionnaireFolder folder = TestQuestionnaireFolder();
    questList quests;
    textList texts;
    ReadQuestList(quests, folder.listFile());
    ReadTextList(texts, quests.n, folder.textsFile());
    ChangeEntries(quests, [](std::vector<quest>& entries) {
        entries.push_back({u"Вопрос другого компьютера", {u"Да", u"Нет"}});
    });
    for (tex& text : texts.texts)
        text.answers.push_back(-1);
    QuestionnaireSave save;
    save.openList(folder.listFile());
    save.openTexts(folder.textsFile());
    save.commit(quests, texts);
}

QStringList FolderEntries()
{
    return QDir(TestFolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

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
    void saveWithoutEditsKeepsEveryTextsMeaning();
    void confirmRightAfterSavingKeepsItsQuestion_data();
    void confirmRightAfterSavingKeepsItsQuestion();
    void editTypedAfterSavingReachesTheQuestionOnScreen_data();
    void editTypedAfterSavingReachesTheQuestionOnScreen();
    void partlyReadFilesAreSavedOnlyWhenConfirmed_data();
    void partlyReadFilesAreSavedOnlyWhenConfirmed();
    void loadingInFullEndsTheQuestion_data();
    void loadingInFullEndsTheQuestion();
    void failedSaveChangesNoFile_data();
    void failedSaveChangesNoFile();
    void saveRefusedByAHalfDoneSaveKeepsTheEdits();
    void closingShowsTheSavedQuestionsInTheMainWindow();
    void anotherStationsSaveIsReplacedOnlyWhenConfirmed();
    void aPairCreatedSinceLoadingCountsAsChanged();
};

void TestEditorSave::initTestCase()
{
    InitGuiTestCase();
}

void TestEditorSave::cleanup()
{
    VerifyNoWindowLeft();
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
    // The empty line reads back as one empty answer, the default one: it stands for the last.
    QTest::newRow("all answers blank")
        << QStringList{"1", "A", " ;"} << QStringList{"2", "T", "0 ", "U", "-3 "}
        << QStringList{"1", "A", ""} << QStringList{"2", "T", "255 ", "U", "-2 "};
    QTest::newRow("empty answers line keeps its codes")
        << QStringList{"2", "A", "", "B", "b;c"}
        << QStringList{"3", "T", "-2 -3 ", "U", "0 1 ", "V", "-1 -2 "}
        << QStringList{"2", "A", "", "B", "b;c"}
        << QStringList{"3", "T", "-2 -3 ", "U", "0 1 ", "V", "-1 -2 "};
    // A condition on a dropped answer was never met by the answers left, and still is not.
    QTest::newRow("one answer left")
        << QStringList{"1", "A", "x; "} << QStringList{"2", "T", "0 ", "U", "-3 "}
        << QStringList{"1", "A", "x"} << QStringList{"2", "T", "0 ", "U", "-257 "};
    QTest::newRow("Или on a dropped answer beside another Или")
        << QStringList{"2", "A", " ;a", "B", "b;c"} << QStringList{"2", "T", "-2 -3 ", "U", "1 -2 "}
        << QStringList{"2", "A", "a", "B", "b;c"} << QStringList{"2", "T", "-1 -3 ", "U", "0 -2 "};
    // Answers: "  " (dropped), "a b" (0), " " (dropped), "c" (1); the last code names no answer.
    QTest::newRow("codes follow their answers")
        << QStringList{"1", "A", "  ;a b; ;c"}
        << QStringList{"6",  "T1",  "1 ", "T2", "3 ", "T3", "-5 ",
                       "T4", "-3 ", "T5", "2 ", "T6", "9 "}
        << QStringList{"1", "A", "a b;c"}
        << QStringList{"6",  "T1",  "0 ", "T2",   "1 ", "T3", "-3 ",
                       "T4", "-2 ", "T5", "255 ", "T6", "9 "};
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
    // The list names the question remembered for the memo.
    QCOMPARE(QuestionsList()->currentIndex(), 0);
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

// Loading and saving without an edit shows every text that is kept for the same answers as
// before, over every answer the saved questionnaire offers; only what dropping blank questions
// takes away may change.
void TestEditorSave::saveWithoutEditsKeepsEveryTextsMeaning()
{
    EditorWorld world;
    WriteBytes("List.txt", CrLf({"0"}));
    WriteBytes("textsFile.txt", CrLf({"0"}));
    world.showEditor();
    std::mt19937 random(11);
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        const GeneratedFiles files = Generate(random);
        WriteBytes("List.txt", CrLf(files.list));
        WriteBytes("textsFile.txt", CrLf(files.texts));
        Click("Button3");
        const questList quests = EditQuests;
        const textList texts = EditTexts;
        Click("Button5");
        QCOMPARE(world.boxes.errors, QStringList());
        questList savedQuests;
        textList savedTexts;
        ReadQuestList(savedQuests, TestQuestionnaireFolder().listFile());
        ReadTextList(savedTexts, savedQuests.n, TestQuestionnaireFolder().textsFile());

        const SavedPlaces places = PlacesAfterSaving(quests);
        QCOMPARE(savedQuests.questions.size(), places.question.size());
        std::vector<const tex*> keptTexts;
        for (const tex& t : texts.texts) {
            if (!Blank(t.text))
                keptTexts.push_back(&t);
        }
        QCOMPARE(savedTexts.texts.size(), keptTexts.size());
        // Every combination when there are few, a sample otherwise.
        std::size_t combinations = 1;
        for (const auto& answers : places.answer)
            combinations *= answers.size();
        const std::size_t samples = std::min<std::size_t>(combinations, 128);
        for (std::size_t sample = 0; sample < samples; ++sample) {
            TArrInt chosenAfter, chosenBefore(quests.questions.size(), 0);
            std::size_t rest = combinations <= 128 ? sample : random();
            for (std::size_t j = 0; j < places.answer.size(); ++j) {
                const std::size_t a = rest % places.answer[j].size();
                rest /= places.answer[j].size();
                chosenAfter.push_back(static_cast<std::int32_t>(a));
                chosenBefore[places.question[j]] = static_cast<std::int32_t>(places.answer[j][a]);
            }
            for (std::size_t k = 0; k < keptTexts.size(); ++k) {
                const TArrInt& before = keptTexts[k]->answers;
                bool onDroppedQuestion = false;
                for (std::size_t j = 0; j < before.size() && j < quests.questions.size(); ++j)
                    onDroppedQuestion =
                        onDroppedQuestion || (!places.questionKept[j] && before[j] != -1);
                if (onDroppedQuestion)
                    continue;
                const bool matchedBefore = TextMatches(before, chosenBefore, quests.n);
                const bool matchedAfter =
                    TextMatches(savedTexts.texts[k].answers, chosenAfter, savedQuests.n);
                if (matchedBefore != matchedAfter)
                    QFAIL(qPrintable(QStringLiteral("text %1 of\n%2\n%3\n%4")
                                         .arg(k + 1)
                                         .arg(files.list.join('|'), files.texts.join('|'),
                                              QString::fromUtf8(ReadBytes("textsFile.txt")))));
                ++compared;
            }
        }
    }
    // Enough to mean something: most texts keep their conditions on kept questions.
    QVERIFY2(compared > 5000, qPrintable(QString::number(compared)));
}

// Confirming the question memo right after a save stores it into the question it showed, now
// where the save put it, and without the blank answers the save dropped.
void TestEditorSave::confirmRightAfterSavingKeepsItsQuestion_data()
{
    QTest::addColumn<QStringList>("listIn");
    QTest::addColumn<QStringList>("textsIn");
    QTest::addColumn<int>("remembered");
    QTest::addColumn<QStringList>("memoAfterSave");
    QTest::addColumn<int>("rememberedAfterSave");
    QTest::addColumn<QStringList>("listOut");
    QTest::addColumn<QStringList>("textsOut");
    QTest::newRow("nothing dropped")
        << QStringList{"2", "A", "a;b", "B", "c;d"} << QStringList{"1", "T", "1 -3 "} << 1
        << QStringList{"B\n\r", "c\n\r", "d\n\r"} << 1 << QStringList{"2", "A", "a;b", "B", "c;d"}
        << QStringList{"1", "T", "1 -3 "};
    // " ", a, b with a condition on b: the condition still names b after confirming.
    QTest::newRow("a blank answer of its own dropped")
        << QStringList{"1", "A", " ;a;b"} << QStringList{"1", "T", "2 "} << 0
        << QStringList{"A\n\r", "a\n\r", "b\n\r"} << 0 << QStringList{"1", "A", "a;b"}
        << QStringList{"1", "T", "1 "};
    QTest::newRow("a question before it dropped")
        << QStringList{"4", "A", "a1;a2", " ", "x", "C", "c1;c2", "D", "d1;d2"}
        << QStringList{"1", "T", "0 -1 1 -3 "} << 2 << QStringList{"C\n\r", "c1\n\r", "c2\n\r"} << 1
        << QStringList{"3", "A", "a1;a2", "C", "c1;c2", "D", "d1;d2"}
        << QStringList{"1", "T", "0 1 -3 "};
    QTest::newRow("itself dropped")
        << QStringList{"3", "A", "a1;a2", " B", "b1;b2", "C", "c1;c2"}
        << QStringList{"1", "T", "0 1 -3 "} << 1 << QStringList{} << int(NoQuestion)
        << QStringList{"2", "A", "a1;a2", "C", "c1;c2"} << QStringList{"1", "T", "0 -3 "};
}

void TestEditorSave::confirmRightAfterSavingKeepsItsQuestion()
{
    QFETCH(QStringList, listIn);
    QFETCH(QStringList, textsIn);
    QFETCH(int, remembered);
    QFETCH(QStringList, memoAfterSave);
    QFETCH(int, rememberedAfterSave);
    QFETCH(QStringList, listOut);
    QFETCH(QStringList, textsOut);
    EditorWorld world;
    WriteBytes("List.txt", CrLf(listIn));
    WriteBytes("textsFile.txt", CrLf(textsIn));
    world.showEditor();
    Pick(QuestionsList(), remembered);
    EnterMemo(QuestionMemo());
    Click("Button5");
    QCOMPARE(QuestionMemo()->lines(), memoAfterSave);
    QCOMPARE(int(EditedQuestion), rememberedAfterSave);
    Click("Button1");
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList());
    QCOMPARE(ReadBytes("List.txt"), CrLf(listOut));
    QCOMPARE(ReadBytes("textsFile.txt"), CrLf(textsOut));
}

// After a save that dropped questions, the list selects the question the memo shows (none when
// that one was dropped and the memo emptied), so that an edit typed into the memo then is stored
// in it.
void TestEditorSave::editTypedAfterSavingReachesTheQuestionOnScreen_data()
{
    QTest::addColumn<QStringList>("listIn");
    QTest::addColumn<int>("remembered");
    QTest::addColumn<int>("selectedAfterSave");
    QTest::addColumn<QStringList>("memoAfterSave");
    QTest::addColumn<QStringList>("listOut");
    QTest::newRow("a question before it dropped")
        << QStringList{"3", "A", "a1;a2", " ", "x", "C", "c1;c2"} << 2 << 1
        << QStringList{"C\n\r", "c1\n\r", "c2\n\r"}
        << QStringList{"2", "A", "a1;a2", "Правка", "да;нет"};
    QTest::newRow("itself dropped")
        << QStringList{"3", "A", "a1;a2", " B", "b1", "C", "c1;c2"} << 1 << -1 << QStringList{}
        << QStringList{"2", "A", "a1;a2", "C", "c1;c2"};
    QTest::newRow("nothing dropped") << QStringList{"2", "A", "a;b", "B", "c;d"} << 1 << 1
                                     << QStringList{"B\n\r", "c\n\r", "d\n\r"}
                                     << QStringList{"2", "A", "a;b", "Правка", "да;нет"};
}

void TestEditorSave::editTypedAfterSavingReachesTheQuestionOnScreen()
{
    QFETCH(QStringList, listIn);
    QFETCH(int, remembered);
    QFETCH(int, selectedAfterSave);
    QFETCH(QStringList, memoAfterSave);
    QFETCH(QStringList, listOut);
    EditorWorld world;
    WriteBytes("List.txt", CrLf(listIn));
    WriteBytes("textsFile.txt", CrLf({"0"}));
    world.showEditor();
    Pick(QuestionsList(), remembered);
    EnterMemo(QuestionMemo());
    Click("Button5");
    QCOMPARE(QuestionsList()->currentIndex(), selectedAfterSave);
    QCOMPARE(QuestionMemo()->lines(), memoAfterSave);

    EnterMemo(QuestionMemo());
    QuestionMemo()->setLines({"Правка", "да", "нет"});
    Click("Button1");
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList());
    QCOMPARE(ReadBytes("List.txt"), CrLf(listOut));
}

// While the last loading stopped part-way, "Применить" first asks whether to write over what could
// not be read. "Нет" writes nothing; "Да" saves what was read, and the files then hold all there
// is, so the next save asks nothing.
void TestEditorSave::partlyReadFilesAreSavedOnlyWhenConfirmed_data()
{
    QTest::addColumn<QStringList>("listIn");
    QTest::addColumn<QStringList>("textsIn");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("listOut");
    QTest::addColumn<QStringList>("textsOut");
    const QStringList list{"2", "A", "a;b", "B", "c;d"};
    const QStringList damagedTexts{"4", "T1", "0 1 ", "T2", "-2 x ", "T3", "1 1 ", "T4", "-1 -1 "};
    const QString textsQuestion = "Файл textsFile.txt прочитан не полностью. Если сохранить, "
                                  "непрочитанная часть будет потеряна. Сохранить?";
    QTest::newRow("texts damaged, Нет")
        << list << damagedTexts << textsQuestion << false << list << damagedTexts;
    // The second text was read up to its damaged code; the code it lacks does not matter.
    QTest::newRow("texts damaged, Да") << list << damagedTexts << textsQuestion << true << list
                                       << QStringList{"2", "T1", "0 1 ", "T2", "-2 -1 "};
    // The texts were never read.
    const QStringList damagedList{"3", "A", "a;b", "B", QString(255, ';'), "C", "c"};
    const QStringList texts{"1", "T", "0 0 0 "};
    const QString bothQuestion = "Файлы List.txt и textsFile.txt прочитаны не полностью. Если "
                                 "сохранить, непрочитанная часть будет потеряна. Сохранить?";
    QTest::newRow("questions damaged, Нет")
        << damagedList << texts << bothQuestion << false << damagedList << texts;
    QTest::newRow("questions damaged, Да")
        << damagedList << texts << bothQuestion << true << QStringList{"2", "A", "a;b", "B", ""}
        << QStringList{"0"};
}

void TestEditorSave::partlyReadFilesAreSavedOnlyWhenConfirmed()
{
    QFETCH(QStringList, listIn);
    QFETCH(QStringList, textsIn);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    QFETCH(QStringList, listOut);
    QFETCH(QStringList, textsOut);
    EditorWorld world;
    WriteBytes("List.txt", CrLf(listIn));
    WriteBytes("textsFile.txt", CrLf(textsIn));
    world.showEditor();
    QCOMPARE(world.boxes.errors.size(), 1);
    world.boxes.answers = {yes ? 0 : 1};

    Click("Button5");
    QCOMPARE(world.boxes.questions, QStringList{question});
    QCOMPARE(world.boxes.errors.size(), 1);
    QCOMPARE(ReadBytes("List.txt"), CrLf(listOut));
    QCOMPARE(ReadBytes("textsFile.txt"), CrLf(textsOut));
    QCOMPARE(QDir(TestFolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"List.txt", "textsFile.txt"}));

    Click("Button5");
    QCOMPARE(world.boxes.questions.size(), yes ? 1 : 2);
}

// Any loading that reads both files to their end ends the question.
void TestEditorSave::loadingInFullEndsTheQuestion_data()
{
    QTest::addColumn<QString>("loading");
    QTest::newRow("Отменить") << "Button3";
    QTest::newRow("Редактор вопросов") << "N3";
    QTest::newRow("Редактор текста") << "N2";
    QTest::newRow("opening again") << "reopen";
}

void TestEditorSave::loadingInFullEndsTheQuestion()
{
    QFETCH(QString, loading);
    EditorWorld world;
    world.seed("basic");
    const QByteArray texts = ReadBytes("textsFile.txt");
    WriteBytes("textsFile.txt", CrLf({"1", "T", "x "}));
    world.showEditor();
    QCOMPARE(world.boxes.errors.size(), 1);
    WriteBytes("textsFile.txt", texts);
    if (loading == QLatin1String("Button3")) {
        Click("Button3");
    } else if (loading == QLatin1String("reopen")) {
        QVERIFY(Form2->close());
        world.showEditor();
    } else {
        Control<QAction>(loading.toLatin1().constData())->trigger();
    }
    QCOMPARE(world.boxes.errors.size(), 1);
    Click("Button5");
    QCOMPARE(world.boxes.questions, QStringList());
    QCOMPARE(world.boxes.errors.size(), 1);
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
    QVERIFY(chmod(TestFile(readOnly).toLocal8Bit().constData(), 0444) == 0);

    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList{"File access denied."});
    QCOMPARE(ReadBytes("List.txt"), list);
    QCOMPARE(ReadBytes("textsFile.txt"), texts);
    QCOMPARE(QDir(TestFolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"List.txt", "textsFile.txt"}));
    QCOMPARE(EditQuests.n, questionsLeft);
    QCOMPARE(QuestionsList()->count(), questionsLeft);
    QCOMPARE(EditTexts.n, textsLeft);
    QCOMPARE(TextsList()->count(), textsLeft);
    for (const tex& t : EditTexts.texts)
        QCOMPARE(t.answers.size(), EditQuests.questions.size());
}

// A save of both files left half-done (its saver killed after the first rename) whose second
// file another program holds for longer than a save waits: "Применить" is refused with error 32
// before anything is cleaned or written, the edits stay in memory, and once the hold is over the
// same click finishes the old save and then writes the edits.
void TestEditorSave::saveRefusedByAHalfDoneSaveKeepsTheEdits()
{
    const ShorterHoldWait quickRefusal({std::chrono::milliseconds(5), std::chrono::milliseconds(25),
                                        std::chrono::milliseconds(100)});
    EditorWorld world;
    world.seed("basic");
    world.showEditor();
    const QStringList entries =
        QDir(TestFolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    // What the killed save left: its marker and the new textsFile.txt, List.txt already in place.
    const QByteArray texts = ReadBytes("textsFile.txt");
    QFile temporary(TestFile(".textsFile.txt.symptra-k1.tmp"));
    QVERIFY(temporary.open(QIODevice::WriteOnly));
    temporary.write(texts);
    temporary.close();
    QFile marker(TestFile(".symptra-save"));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    QByteArray names("symptra save 1\n");
    for (const char* name :
         {".List.txt.symptra-k1.tmp", "List.txt", ".textsFile.txt.symptra-k1.tmp", "textsFile.txt"})
        names.append(name).append('\0');
    marker.write(names);
    marker.close();
    auto held = std::make_unique<TextReader>(TestFile("textsFile.txt").toStdU16String());

    // A blank question for the cleanup and two questions exchanged.
    Click("Add");
    Control<QLineEdit>("Edit1")->setText("1");
    Control<QLineEdit>("Edit2")->setText("2");
    Click("Chang");
    const questList edited = EditQuests;
    const QByteArray list = ReadBytes("List.txt");
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList{"I/O error 32."});
    QVERIFY(EditQuests == edited);
    QCOMPARE(ReadBytes("List.txt"), list);
    QVERIFY(QFile::exists(TestFile(".symptra-save")));
    QVERIFY(QFile::exists(TestFile(".textsFile.txt.symptra-k1.tmp")));

    held.reset();
    Click("Button5");
    QCOMPARE(world.boxes.errors.size(), 1);
    QCOMPARE(EditQuests.n, edited.n - 1);
    questList saved;
    ReadQuestList(saved, TestFile("List.txt").toStdU16String());
    QVERIFY(saved == EditQuests);
    QVERIFY(saved.questions[0] == edited.questions[0]);
    QCOMPARE(QDir(TestFolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::System), entries);
}

void TestEditorSave::closingShowsTheSavedQuestionsInTheMainWindow()
{
    EditorWorld world(false);
    world.seed("basic");
    world.startProgram();
    QCOMPARE(Form1->QuestRows.size(), 3u);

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
    QTRY_COMPARE(Form1->QuestRows[0].Label->caption(), QStringLiteral("Какая температура?"));
    QCOMPARE(Form1->QuestRows[0].Combo->count(), 2);
    QVERIFY(Form1->isActiveWindow());
    DestroyForms();
}

// Two administrators at two stations: this editor's "Применить" does not replace unseen what the
// other saved after this one loaded the questionnaire.
void TestEditorSave::anotherStationsSaveIsReplacedOnlyWhenConfirmed()
{
    EditorWorld world;
    PutSample();
    world.showEditor();
    QCOMPARE(world.boxes.errors, QStringList());
    // A question of this station's own, and one added and left blank, which a save drops.
    Click("Add");
    EnterMemo(QuestionMemo());
    QuestionMemo()->setLines({"Вопрос этого компьютера", "Да", "Нет"});
    Click("Button1");
    Click("Add");
    const questList quests = EditQuests;
    const textList texts = EditTexts;
    const QStringList items = Items(QuestionsList());
    const QStringList memo = QuestionMemo()->lines();
    OtherStationAddsAQuestion();
    const QByteArray othersList = ReadBytes("List.txt");
    const QByteArray othersTexts = ReadBytes("textsFile.txt");
    const QStringList entries = FolderEntries();

    // "Нет": nothing written, every edit kept, nothing cleaned.
    world.boxes.answers = {1};
    Click("Button5");
    QCOMPARE(world.boxes.questions, QStringList{ChangedQuestion});
    QCOMPARE(ReadBytes("List.txt"), othersList);
    QCOMPARE(ReadBytes("textsFile.txt"), othersTexts);
    QCOMPARE(FolderEntries(), entries);
    QVERIFY(EditQuests == quests);
    QVERIFY(EditTexts == texts);
    QCOMPARE(Items(QuestionsList()), items);
    QCOMPARE(QuestionMemo()->lines(), memo);

    // "Да": this editor's questionnaire replaces the other.
    world.boxes.answers = {0};
    Click("Button5");
    QCOMPARE(world.boxes.questions, QStringList({ChangedQuestion, ChangedQuestion}));
    questList saved;
    ReadQuestList(saved, TestQuestionnaireFolder().listFile());
    QVERIFY(saved == EditQuests);
    QCOMPARE(QString::fromStdU16String(saved.questions.back().text),
             QStringLiteral("Вопрос этого компьютера"));
    QVERIFY(!ReadBytes("List.txt").contains("Вопрос другого компьютера"));

    // What it wrote itself is what the next save expects.
    const QByteArray list = ReadBytes("List.txt");
    Click("Button5");
    QCOMPARE(world.boxes.questions.size(), 2);
    QCOMPARE(ReadBytes("List.txt"), list);
    QCOMPARE(world.boxes.errors, QStringList());
}

// Missing when the editor loaded it, the questionnaire is there now: another station's. Asked
// once, this question in place of the one about files not read in full.
void TestEditorSave::aPairCreatedSinceLoadingCountsAsChanged()
{
    EditorWorld world;
    world.showEditor();
    QCOMPARE(world.boxes.errors.size(), 1);
    PutSample();
    const QByteArray list = ReadBytes("List.txt");
    world.boxes.answers = {1};
    Click("Button5");
    QCOMPARE(world.boxes.questions, QStringList{ChangedQuestion});
    QCOMPARE(ReadBytes("List.txt"), list);
    world.boxes.answers = {0};
    Click("Button5");
    QCOMPARE(world.boxes.questions, QStringList({ChangedQuestion, ChangedQuestion}));
    QCOMPARE(ReadBytes("List.txt"), CrLf({"0"}));
    QCOMPARE(world.boxes.errors.size(), 1);
}

QTEST_MAIN(TestEditorSave)
#include "test_editor_save.moc"

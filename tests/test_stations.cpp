// A station that stays open all day while another one saves the questionnaire: the results are
// never read against other questions than those on the screen, a page nobody is answering follows
// the new list, and a kiosk forgets the last patient after a while without input.

#include "mainwindowtesttools.h"

#include "Unit2.h"
#include "Unit3.h"
#include "kit/keyboardcues.h"
#include "kit/memo.h"
#include "kit/pagecontrol.h"
#include "stationedits.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

using namespace std::chrono_literals;

const QString QuestionsChanged = QStringLiteral(
    "Вопросы изменились, пока вы отвечали. Пожалуйста, ответьте на вопросы ещё раз.");
const QString FirstVisit = QString::fromStdU16String(std::u16string(FirstVisitQuestion));

using Edit = StationEdit;

void SaveAsAnotherStation(Edit edit)
{
    SaveAsAnotherStation(TestQuestionnaireFolder(), edit);
}

void ShowResults()
{
    QTest::mouseClick(Form1->RecommendImage, Qt::LeftButton);
}

// A pick made by the patient, as the keyboard makes it in a closed list.
void PickUp(int question)
{
    QTest::keyClick(Form1->QuestRows[question].Combo, Qt::Key_Up);
}

QStringList QuestionsShown()
{
    QStringList shown;
    for (const QuestRow& row : Form1->QuestRows)
        shown << (row.Label ? row.Label->caption() : QString());
    return shown;
}

QList<int> DefaultAnswers()
{
    QList<int> answers;
    for (const QuestRow& row : Form1->QuestRows)
        answers << row.Combo->count() - 1;
    return answers;
}

// The question page rebuilt from the new list, every answer at its default, the patient told and
// no recommendation shown.
void VerifyAskedAgain(const MessageCapture& boxes, const QStringList& questions)
{
    QCOMPARE(boxes.errors, QStringList());
    QCOMPARE(boxes.messages, QStringList{QuestionsChanged});
    QCOMPARE(Form1->PageControl1->activePageIndex(), 0);
    QVERIFY(Form1->Label5->isVisible());
    QCOMPARE(QuestionsShown(), questions);
    QCOMPARE(ChosenIndexes(), DefaultAnswers());
    QCOMPARE(Form1->Notes->lines(), QStringList());
    QVERIFY(!Form1->PrintItem->isEnabled());
    QVERIFY(!Form1->pageInUse());
}

QStringList Listed(const QStringList& texts)
{
    QStringList lines;
    for (const QString& text : texts)
        lines << text << QString();
    return lines;
}

const QStringList SampleQuestions{QStringLiteral("Есть ли у вас кашель?"),
                                  QStringLiteral("Какая у вас температура?")};

} // namespace

class TestStations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitGuiTestCase(); }
    void init();
    void cleanup();

    void changedQuestionsAreAskedAgain_data();
    void changedQuestionsAreAskedAgain();
    void saveBetweenTheCheckAndTheTextsIsCaught_data();
    void saveBetweenTheCheckAndTheTextsIsCaught();
    void changedTextsShowAtOnce();
    void administratorEditionChecksToo();
    void patientAtTheKeyboardStartsAgainAtTheFirstQuestion();
    void sameQuestionsSavedOtherwiseKeepTheAnswers();
    void firstPageOfTheProgramsStartIsChecked();
    void untouchedPageFollowsTheList();
    void lookWithNothingChangedKeepsThePage();
    void pageInUseKeepsItsQuestions_data();
    void pageInUseKeepsItsQuestions();
    void idleKioskForgetsThePatient();
    void idleKioskClosesDialogsAndMenus();
    void idleKioskLeavesTheEditorAlone();
#ifdef Q_OS_WIN
    void idleKioskClosesTheSystemsDialogs();
#endif
    void kioskOffersNoPdf();

private:
    std::unique_ptr<ProgramWorld> world_;
};

void TestStations::init()
{
    world_ = std::make_unique<ProgramWorld>();
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
}

void TestStations::cleanup()
{
    world_.reset();
    VerifyNoWindowLeft();
}

void TestStations::changedQuestionsAreAskedAgain_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("a question inserted at the top")
        << int(Edit::QuestionAtTop) << (QStringList{FirstVisit} + SampleQuestions);
    QTest::newRow("a question removed") << int(Edit::QuestionRemoved) << SampleQuestions.mid(1);
    QTest::newRow("an answer inserted") << int(Edit::AnswerInserted) << SampleQuestions;
}

void TestStations::changedQuestionsAreAskedAgain()
{
    QFETCH(int, edit);
    QFETCH(QStringList, questions);
    world_->start();
    Choose({0, 0});
    SaveAsAnotherStation(Edit(edit));
    ShowResults();
    VerifyAskedAgain(world_->boxes, questions);

    // Answered again (a cough, a normal temperature), the texts are read for the page's own
    // questions: the edits kept every text's meaning, and these answers give the first, the
    // second and the fourth text before and after them.
    world_->boxes.clear();
    const int cough = questions.indexOf(SampleQuestions[0]);
    if (cough >= 0)
        Form1->QuestRows[cough].Combo->setCurrentIndex(Edit(edit) == Edit::AnswerInserted ? 1 : 0);
    ShowResults();
    QCOMPARE(world_->boxes.messages, QStringList());
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    QCOMPARE(Form1->Notes->lines(), Listed({ResultsTexts[0], ResultsTexts[1], ResultsTexts[3]}));
}

void TestStations::saveBetweenTheCheckAndTheTextsIsCaught_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("a question inserted at the top") << int(Edit::QuestionAtTop);
    QTest::newRow("a question removed") << int(Edit::QuestionRemoved);
}

void TestStations::saveBetweenTheCheckAndTheTextsIsCaught()
{
    QFETCH(int, edit);
    world_->start();
    int saves = 0;
    Form1->afterQuestionsChecked = [&saves, edit] {
        if (saves++ == 0)
            SaveAsAnotherStation(Edit(edit));
    };
    ShowResults();
    QCOMPARE(saves, 1);
    VerifyAskedAgain(world_->boxes, Edit(edit) == Edit::QuestionAtTop
                                        ? QStringList{FirstVisit} + SampleQuestions
                                        : SampleQuestions.mid(1));
}

void TestStations::changedTextsShowAtOnce()
{
    world_->start();
    // Saved between the check and the reading: the same questions, so the new texts show.
    Form1->afterQuestionsChecked = [] { SaveAsAnotherStation(Edit::TextsOnly); };
    ShowResults();
    QCOMPARE(world_->boxes.messages, QStringList());
    QCOMPARE(world_->boxes.errors, QStringList());
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    QCOMPARE(
        Form1->Notes->lines(),
        Listed({QString::fromStdU16String(std::u16string(ChangedFirstText)), ResultsTexts[3]}));
}

void TestStations::administratorEditionChecksToo()
{
    world_->start(Edition::Administrator);
    Choose({0, 0});
    SaveAsAnotherStation(Edit::QuestionAtTop);
    ShowResults();
    VerifyAskedAgain(world_->boxes, QStringList{FirstVisit} + SampleQuestions);
}

void TestStations::patientAtTheKeyboardStartsAgainAtTheFirstQuestion()
{
    world_->start();
    QApplication::setActiveWindow(Form1);
    PickUp(1);
    SetKeyboardInUse(true);
    SaveAsAnotherStation(Edit::QuestionAtTop);
    Form1->RecommendImage->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->RecommendImage, Qt::Key_Return);
    VerifyAskedAgain(world_->boxes, QStringList{FirstVisit} + SampleQuestions);
    QCOMPARE(QApplication::focusWidget(), Form1->QuestRows[0].Combo);
}

void TestStations::sameQuestionsSavedOtherwiseKeepTheAnswers()
{
    world_->start();
    Choose({0, 1});
    // Another editor wrote the same questions with other line ends: other bytes, same page.
    QFile list(TestFile(QStringLiteral("List.txt")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QByteArray bytes = list.readAll();
    list.close();
    bytes.replace("\r\n", "\n");
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write(bytes);
    list.close();
    const QuestRow kept = Form1->QuestRows[0];
    ShowResults();
    QCOMPARE(world_->boxes.messages, QStringList());
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    QCOMPARE(Form1->QuestRows[0].Combo, kept.Combo);
    QCOMPARE(ChosenIndexes(), (QList<int>{0, 1}));
    QCOMPARE(Form1->Notes->lines(), Listed({ResultsTexts[0], ResultsTexts[1], ResultsTexts[3]}));
}

void TestStations::firstPageOfTheProgramsStartIsChecked()
{
    // The program's own start takes the list's digest with the rows made after the first
    // painting.
    StartForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    QTRY_VERIFY(Form2);
    QVERIFY(Form1->RecommendImage);
    SaveAsAnotherStation(Edit::QuestionAtTop);
    ShowResults();
    VerifyAskedAgain(world_->boxes, QStringList{FirstVisit} + SampleQuestions);
}

void TestStations::untouchedPageFollowsTheList()
{
    world_->start();
    Form1->followQuestionnaire(50ms);
    SaveAsAnotherStation(Edit::QuestionAtTop);
    QTRY_COMPARE(QuestionsShown(), QStringList{FirstVisit} + SampleQuestions);
    QCOMPARE(world_->boxes.messages, QStringList());
    QCOMPARE(world_->boxes.errors, QStringList());
    // And once more, the next save.
    SaveAsAnotherStation(Edit::QuestionRemoved);
    QTRY_COMPARE(QuestionsShown(), SampleQuestions);
}

void TestStations::lookWithNothingChangedKeepsThePage()
{
    world_->start();
    const QuestRow kept = Form1->QuestRows[1];
    for (int look = 0; look < 3; ++look)
        Form1->lookAtQuestionnaire();
    // A save of the texts alone leaves the questions as they are.
    SaveAsAnotherStation(Edit::TextsOnly);
    Form1->lookAtQuestionnaire();
    QCOMPARE(Form1->QuestRows[1].Combo, kept.Combo);
    QCOMPARE(Form1->QuestRows[1].Label, kept.Label);
}

void TestStations::pageInUseKeepsItsQuestions_data()
{
    QTest::addColumn<bool>("resultsShown");
    QTest::newRow("an answer picked") << false;
    QTest::newRow("the results shown and left") << true;
}

void TestStations::pageInUseKeepsItsQuestions()
{
    QFETCH(bool, resultsShown);
    world_->start();
    if (resultsShown) {
        ShowResults();
        Form1->GoBackDown(Form1);
    } else {
        PickUp(0);
    }
    QVERIFY(Form1->pageInUse());
    const QList<int> answers = ChosenIndexes();
    SaveAsAnotherStation(Edit::QuestionAtTop);
    Form1->lookAtQuestionnaire();
    QCOMPARE(QuestionsShown(), SampleQuestions);
    QCOMPARE(ChosenIndexes(), answers);

    ShowResults();
    VerifyAskedAgain(world_->boxes, QStringList{FirstVisit} + SampleQuestions);
    // The new page is untouched again: the next save is followed.
    SaveAsAnotherStation(Edit::QuestionRemoved);
    Form1->lookAtQuestionnaire();
    QCOMPARE(QuestionsShown(), SampleQuestions);
}

void TestStations::idleKioskForgetsThePatient()
{
    world_->start();
    PickUp(0);
    ShowResults();
    QCOMPARE(Form1->Notes->lines(), Listed({ResultsTexts[0], ResultsTexts[1], ResultsTexts[3]}));
    Form1->N2Click(Form1);
    QVERIFY(Form3->isVisible());
    // The folder has no about.txt: the About window says so and shows all the same.
    world_->boxes.clear();
    Form1->setIdleReset(300ms);
    QTRY_COMPARE(Form1->PageControl1->activePageIndex(), 0);
    QCOMPARE(ChosenIndexes(), DefaultAnswers());
    QCOMPARE(Form1->Notes->lines(), QStringList());
    QCOMPARE(Form1->ScrollBox1->vertPosition(), 0);
    QVERIFY(Form1->Label5->isVisible());
    QVERIFY(!Form3->isVisible());
    QVERIFY(!Form1->pageInUse());
    QCOMPARE(world_->boxes.errors, QStringList());
}

void TestStations::idleKioskClosesDialogsAndMenus()
{
    world_->start();
    Form1->setIdleReset(300ms);
    // A dialog that the reset does not close is accepted after ten seconds, and fails the test.
    QDialog dialog(Form1);
    QTimer::singleShot(10s, &dialog, &QDialog::accept);
    QTimer::singleShot(0, Form1, [] { Form1->N2->popup(Form1->mapToGlobal(QPoint(20, 20))); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(!Form1->N2->isVisible());
}

void TestStations::idleKioskLeavesTheEditorAlone()
{
    world_->start(Edition::Administrator);
    PickUp(1);
    Form1->N1Click(Form1);
    QVERIFY(Form2->isVisible());
    Form1->setIdleReset(300ms);
    QTRY_COMPARE(ChosenIndexes(), DefaultAnswers());
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form1->isEnabled());
}

#ifdef Q_OS_WIN
// The print dialog and the file dialog are the system's own on Windows; its message box is
// another such dialog, one that opens without a printer or a folder.
void TestStations::idleKioskClosesTheSystemsDialogs()
{
    world_->start();
    Form1->setIdleReset(300ms);
    // A dialog that the reset does not close is closed after ten seconds, and fails the test.
    bool closedByTheTest = false;
    QTimer::singleShot(10s, Form1, [&closedByTheTest] {
        closedByTheTest = true;
        if (HWND box = FindWindowW(L"#32770", L"Печать"))
            PostMessageW(box, WM_CLOSE, 0, 0);
    });
    const int answer = MessageBoxW(nullptr, L"Напечатать рекомендации?", L"Печать", MB_OKCANCEL);
    // Under Wine without a display the system shows no dialog at all.
    if (answer != IDOK && answer != IDCANCEL)
        QSKIP("the system shows no dialog here");
    QCOMPARE(answer, IDCANCEL);
    QVERIFY(!closedByTheTest);
}
#endif

void TestStations::kioskOffersNoPdf()
{
    world_->start();
    QVERIFY(Form1->SavePdfItem->isVisible());
    Form1->setIdleReset(10min);
    ShowResults();
    QVERIFY(!Form1->SavePdfItem->isVisible());
    QVERIFY(Form1->PrintItem->isVisible());
    QVERIFY(Form1->PrintItem->isEnabled());
}

QTEST_MAIN(TestStations)
#include "test_stations.moc"

// The questionnaire window: its description, start-up, the rows of the question page and their
// layout, the one-time scaling to small screens, the menu commands, what a failed build leaves,
// and the answers that a rebuild of an unchanged list keeps.

#include "mainwindowtesttools.h"

#include "Unit2.h"
#include "Unit3.h"
#include "kit/memo.h"
#include "kit/pagecontrol.h"
#include "kit/rounding.h"
#include "programicon.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// The height a question label takes when its text is wrapped at the given width.
int WrappedHeight(const QFont& font, int width, const QString& text)
{
    AutoLabel probe(nullptr);
    probe.setFont(font);
    probe.setWordWrap(true);
    probe.setWidthConstraints(width, width);
    probe.setCaption(text);
    return probe.height();
}

int OneLineHeight(const QFont& font)
{
    AutoLabel probe(nullptr, QStringLiteral("Ж"));
    probe.setFont(font);
    return probe.height();
}

// The size a label of one line takes for the text.
QSize OneLineSize(const QFont& font, const QString& text)
{
    AutoLabel probe(nullptr, text);
    probe.setFont(font);
    return probe.size();
}

// Checks every generated control of the question page against the layout rules, for a build
// made with scale factor s and first top rnd(20 * s), in a window scaled by windowScale: the
// questions stand under the patient-data row, rnd(32 * windowScale) from the left.
void VerifyQuestionPage(double s, double windowScale = 1)
{
    const int plateWidth = rnd(124 * s);
    const int plateHeight = rnd(40 * s);
    const int plateLeft = Form1->ScrollBox1->width() - plateWidth - 17;
    const int comboWidth = rnd(105 * s);
    int top = rnd(20 * s);
    QCOMPARE(static_cast<int>(Form1->QuestRows.size()), static_cast<int>(Form1->QuestData.n));
    for (int i = 0; i < static_cast<int>(Form1->QuestRows.size()); ++i) {
        const QuestRow& row = Form1->QuestRows[i];
        QVERIFY(row.Label && row.Combo && row.Image);
        const QString text = QString::fromStdU16String(Form1->QuestData.questions[i].text);
        QCOMPARE(row.Label->caption(), text);
        QCOMPARE(FontPoints(row.Label->font()), rnd(11 * s));
        QCOMPARE(row.Label->pos(), QPoint(rnd(32 * windowScale), top));
        QCOMPARE(row.Label->width(), plateLeft - 40);
        const int labelHeight = row.Label->height();
        QCOMPARE(labelHeight, WrappedHeight(row.Label->font(), plateLeft - 40, text));

        const int plateTop = rnd((labelHeight - plateHeight) / 2.0 + top + 2);
        QCOMPARE(row.Image->geometry(), QRect(plateLeft, plateTop, plateWidth, plateHeight));
        QVERIFY(row.Image->hasImage());

        const int comboHeight = row.Combo->height();
        QCOMPARE(row.Combo->geometry(), QRect(rnd((plateWidth - comboWidth) / 2.0) + plateLeft - 2,
                                              rnd((plateHeight - comboHeight) / 2.0) + plateTop - 3,
                                              comboWidth, comboHeight));
        QCOMPARE(row.Combo->color(), QColor(114, 166, 55));
        QCOMPARE(row.Combo->count(),
                 static_cast<int>(Form1->QuestData.questions[i].answers.size()));
        for (QObject* control : {static_cast<QObject*>(row.Label), static_cast<QObject*>(row.Image),
                                 static_cast<QObject*>(row.Combo)})
            QCOMPARE(control->property("tag").toInt(), i);
        top = top + labelHeight + 50;
    }
    // The closing plate carries its caption; both stand where a plate and a label of their own
    // would.
    QVERIFY(Form1->RecommendImage);
    QCOMPARE(Form1->RecommendImage->plateGeometry(),
             QRect(plateLeft, top, plateWidth, plateHeight));
    QCOMPARE(Form1->RecommendImage->geometry(), Form1->RecommendImage->plateGeometry());
    QVERIFY(Form1->RecommendImage->hasImage());
    QCOMPARE(Form1->RecommendImage->text(), QStringLiteral("Рекомендации"));
    QCOMPARE(FontPoints(Form1->RecommendImage->font()), rnd(12 * s));
    const QRect caption = Form1->RecommendImage->captionGeometry();
    QCOMPARE(caption.size(),
             OneLineSize(Form1->RecommendImage->font(), QStringLiteral("Рекомендации")));
    QCOMPARE(caption.topLeft(), QPoint(rnd((plateWidth - caption.width()) / 2.0) + plateLeft - 2,
                                       rnd((plateHeight - caption.height()) / 2.0) + top - 3));
    // One set of controls: the build before this one left nothing behind.
    QCOMPARE(CountOn<PlainCombo>(Form1->ScrollBox1), static_cast<int>(Form1->QuestRows.size()));
    QCOMPARE(CountOn<AutoLabel>(Form1->ScrollBox1), static_cast<int>(Form1->QuestRows.size()));
    QCOMPARE(CountOn<Picture>(Form1->ScrollBox1), static_cast<int>(Form1->QuestRows.size()));
    QCOMPARE(CountOn<Plate>(Form1->ScrollBox1), 1);
}

// A caption as it shows, its accelerator mark left out.
QString Shown(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

QList<int> LastAnswers()
{
    QList<int> last;
    for (const QuestRow& row : Form1->QuestRows)
        last.append(row.Combo->count() - 1);
    return last;
}

// A list long enough for the page to scroll.
void WriteLongList(int count)
{
    QByteArray bytes = QByteArray::number(count) + "\r\n";
    for (int i = 0; i < count; ++i)
        bytes += "Вопрос " + QByteArray::number(i + 1) + "?\r\nДа;Нет\r\n";
    QFile file(TestFile(QStringLiteral("List.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

Q_DECLARE_METATYPE(Edition)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitGuiTestCase();
        QApplication::setWindowIcon(ProgramIcon()); // as the program's start does
    }
    void init();
    void cleanup();

    void windowDescription();
    void editionMenus_data();
    void editionMenus();
    void startUpKeepsOneSetOfRows();
    void startUpMakesTheUnseenAfterTheFirstPainting_data();
    void startUpActivatesTheWindowOnceItIsPainted();
    void startUpMakesTheRowsOutOfSightAfterTheFirstPainting_data();
    void startUpMakesTheRowsOutOfSightAfterTheFirstPainting();
    void startUpReportsAQuestionOutOfSightThatCannotBeRead();
    void startUpGivesQtsTextsInRussianFromTheFirstInput_data();
    void startUpGivesQtsTextsInRussianFromTheFirstInput();
    void startUpMakesTheUnseenAfterTheFirstPainting();
    void activationShowsTheFilesAsTheyAreNow_data();
    void activationShowsTheFilesAsTheyAreNow();
    void oneLineQuestionFollowsTheWorkedExample();
    void rowsFollowTheLayoutRules_data();
    void rowsFollowTheLayoutRules();
    void smallScreenScalesTheWindowOnce_data();
    void smallScreenScalesTheWindowOnce();
    void tallWindowFitsTheWorkArea_data();
    void tallWindowFitsTheWorkArea();
    void laterFrameFitsTheWindowAgain();
    void questionLabelFitsTheWidthItKeeps();
    void windowShowsWhenTheFirstBuildFails();
    void failedBuildKeepsWhatWasBuilt_data();
    void failedBuildKeepsWhatWasBuilt();
    void questionThatCannotBeReadEndsThePage();
    void rebuildKeepsAnswersOfAnUnchangedList_data();
    void rebuildKeepsAnswersOfAnUnchangedList();
    void reloadResetsThePage_data();
    void reloadResetsThePage();
    void control0TakesTheFocusAway();
    void control0LeavesAnotherActiveWindowAlone();
    void editorCommandDisablesTheMainWindowOnly();
    void aboutCommandShowsTheAboutWindow();
    void everyWindowIsCentredOnTheGivenScreens();

private:
    std::unique_ptr<ProgramWorld> world_;
};

void TestMainWindow::init()
{
    world_ = std::make_unique<ProgramWorld>();
}

void TestMainWindow::cleanup()
{
    world_.reset();
    // Qt's translation, which the program's start installs.
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    VerifyNoWindowLeft();
}

void TestMainWindow::windowDescription()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->start();
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Опросник"));
    QCOMPARE(Form1->centralWidget()->size(), QSize(850, 970));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
    // The window icon has drawings for screens of two and four times the density.
    const QIcon icon = Form1->windowIcon();
    for (const int size : {16, 32, 64, 128, 256})
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                 qPrintable(QString::number(size)));
    const QImage sharp = icon.pixmap(QSize(64, 64), 2.0).toImage();
    const QImage drawn(QStringLiteral(SYMPTRA_ICONS "/symptra-128.png"));
    QCOMPARE(sharp.size(), drawn.size());
    for (const QPoint at : {QPoint(64, 80), QPoint(40, 60), QPoint(100, 70), QPoint(20, 90)})
        QCOMPARE(sharp.pixel(at), drawn.pixel(at));
    QCOMPARE(Form1->centralWidget()->palette().color(QPalette::Window), QColor(249, 247, 237));
    QCOMPARE(Form1->Label4->caption(), QStringLiteral("Symptra V1.1"));
    QCOMPARE(Form1->Label4->palette().color(QPalette::WindowText), QColor(219, 114, 109));
    QCOMPARE(Form1->Label5->caption(), QStringLiteral("Данные пациента"));
    QVERIFY(Form1->Label4->isVisible() && Form1->Label5->isVisible());
    // One line in each label's font is as high as the design's table gives it.
    for (const AutoLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3})
        QCOMPARE(label->height(), 21);
    QCOMPARE(Form1->Label4->height(), 16);
    QCOMPARE(Form1->Label5->height(), 18);
    QCOMPARE(Form1->PageControl1->geometry(), QRect(0, 37, 850, 933));
    QCOMPARE(Form1->ScrollBox1->geometry(), QRect(0, 0, 841, 921));
    QCOMPARE(Form1->PageControl1->activePageIndex(), 0);
    QCOMPARE(Form1->Notes->geometry(), QRect(28, 16, 787, 169));
    QVERIFY(Form1->Notes->isReadOnly());
    // The patient-data row is built but hidden in both editions.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             Form1->Image1, Form1->Image2, Form1->Image3, Form1->Label1, Form1->Label2,
             Form1->Label3, Form1->adge, Form1->day, Form1->mail})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    QCOMPARE(Form1->adge->geometry(), QRect(120, 63, 105, 21));
    QCOMPARE(Form1->Image1->size(), QSize(124, 40));
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestMainWindow::editionMenus_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QStringList>("menus");
    QTest::newRow("user") << Edition::User << QStringList{QStringLiteral("Программа")};
    QTest::newRow("administrator")
        << Edition::Administrator
        << QStringList{QStringLiteral("Администратор"), QStringLiteral("Программа")};
}

void TestMainWindow::editionMenus()
{
    QFETCH(Edition, edition);
    QFETCH(QStringList, menus);
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->start(edition);
    QStringList shown;
    for (const QAction* action : Form1->MainMenu1->actions()) {
        if (action->isVisible())
            shown.append(Shown(action->text()));
    }
    QCOMPARE(shown, menus);
    QCOMPARE(Shown(Form1->N1->text()), QStringLiteral("Редактирование блоков"));
    QCOMPARE(Shown(Form1->N3->text()), QStringLiteral("Перезагрузить"));
    QCOMPARE(Shown(Form1->N4->text()), QStringLiteral("О программе"));
}

void TestMainWindow::startUpKeepsOneSetOfRows()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    CreateForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    Form1->show();
    ShowMainWindow();
    QCOMPARE(Form1->ScrollBox1->content()->findChildren<PlainCombo*>().size(), 3);
    VerifyQuestionPage(1);
    ProgramWorld::activate();
    QCOMPARE(Form1->ScrollBox1->content()->findChildren<PlainCombo*>().size(), 3);
    VerifyQuestionPage(1);
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestMainWindow::startUpMakesTheUnseenAfterTheFirstPainting_data()
{
    QTest::addColumn<bool>("keyFirst");
    QTest::newRow("the window painted") << false;
    QTest::newRow("a key before the painting") << true;
}

void TestMainWindow::startUpMakesTheUnseenAfterTheFirstPainting()
{
    QFETCH(bool, keyFirst);
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    StartForms(Edition::Administrator, TestQuestionnaireFolder(), world_->screen());
    // The window stands with its question page; nothing else is made before it is on the screen.
    QVERIFY(Form1->isVisible());
    VerifyQuestionPage(1);
    QVERIFY(!Form2 && !Form3);
    QVERIFY(!Form1->Notes && !Form1->adge && !Form1->Image1);
    if (keyFirst) {
        // Input that comes first finds every window and control made.
        QTest::keyClick(Form1, Qt::Key_Tab);
        QVERIFY(Form2 && Form3 && Form1->Notes);
    } else {
        QTRY_VERIFY(Form2 && Form3);
    }
    QVERIFY(Form1->Notes && Form1->adge && Form1->day && Form1->mail);
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             Form1->Image1, Form1->Image2, Form1->Image3, Form1->adge, Form1->day, Form1->mail})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    // The results page works with the text box made late.
    Choose({0, 1});
    Form1->CheckAnswer(Form1->RecommendImage);
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    for (const int text : {0, 1, 3})
        QVERIFY(Form1->Notes->toPlainText().contains(ResultsTexts[text]));
    QVERIFY(!Form1->Notes->toPlainText().contains(ResultsTexts[2]));
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestMainWindow::startUpActivatesTheWindowOnceItIsPainted()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    StartForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    QCOMPARE(Form1->QuestRows.size(), std::size_t{3});
    // The list changes before the window is on the screen: the activation that follows shows it.
    PutFixture(QStringLiteral("lists/twoofthree.txt"), QStringLiteral("List.txt"));
    QCOMPARE(Form1->QuestRows.size(), std::size_t{3});
    QTRY_COMPARE(Form1->QuestRows.size(), std::size_t{2});
    VerifyQuestionPage(1);
    QVERIFY(world_->boxes.errors.isEmpty());

    // A list that cannot be read is reported by the showing, then once more by the activation.
    DestroyForms();
    RemoveFile(QStringLiteral("List.txt"));
    StartForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    QCOMPARE(world_->boxes.errors.size(), 1);
    QTRY_VERIFY(Form2 != nullptr);
    QCOMPARE(world_->boxes.errors.size(), 2);
    QCOMPARE(world_->boxes.errors[1], world_->boxes.errors[0]);
    QVERIFY(Form1->isVisible());
}

void TestMainWindow::startUpMakesTheRowsOutOfSightAfterTheFirstPainting_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("the window painted") << "painting";
    QTest::newRow("a key before the painting") << "key";
    QTest::newRow("an activation before the painting") << "activation";
}

void TestMainWindow::startUpMakesTheRowsOutOfSightAfterTheFirstPainting()
{
    QFETCH(QString, then);
    // Forty questions, two of them wrapped: the box's first view holds about a dozen rows.
    world_->seed(QStringLiteral("lists/forty.txt"));
    StartForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    // Every row whose top the box shows is made, none below.
    const int boxHeight = Form1->ScrollBox1->height();
    QCOMPARE(static_cast<int>(Form1->QuestRows.size()), 40);
    int made = 0;
    while (made < 40 && Form1->QuestRows[made].Combo)
        ++made;
    QVERIFY2(made > 5 && made < 40, qPrintable(QString::number(made)));
    QVERIFY(Form1->QuestRows[made - 1].Label->y() < boxHeight);
    const QuestRow& last = Form1->QuestRows[made - 1];
    QVERIFY(last.Label->y() + last.Label->height() + 50 >= boxHeight);
    for (int i = made; i < 40; ++i)
        QVERIFY(!Form1->QuestRows[i].Label && !Form1->QuestRows[i].Combo);
    QVERIFY(!Form1->RecommendImage);
    // The scroll range already reaches about as far down as the whole page will.
    QVERIFY(Form1->ScrollBox1->content()->height() > 2 * boxHeight);
    const QuestRow kept = Form1->QuestRows[0];

    if (then == QLatin1String("key"))
        QTest::keyClick(Form1, Qt::Key_Tab);
    else if (then == QLatin1String("activation"))
        ProgramWorld::activate();
    else
        QTRY_VERIFY(Form1->RecommendImage);
    // The page is then the one a build at once makes, its first rows kept, the scroll range down
    // to its closing plate.
    VerifyQuestionPage(1);
    QCOMPARE(Form1->QuestRows[0].Combo, kept.Combo);
    QCOMPARE(Form1->ScrollBox1->content()->height(),
             Form1->RecommendImage->y() + Form1->RecommendImage->height());
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestMainWindow::startUpReportsAQuestionOutOfSightThatCannotBeRead()
{
    // The thirtieth of forty questions has an answer too many.
    world_->seed(QStringLiteral("lists/forty.txt"));
    QFile list(TestFile(QStringLiteral("List.txt")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = list.readAll().split('\n');
    list.close();
    lines[2 * 30] = QByteArray(255, ';') + '\r';
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write(lines.join('\n'));
    list.close();

    StartForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    QVERIFY(world_->boxes.errors.isEmpty());
    QTRY_VERIFY(Form2 != nullptr);
    // As a build at once: the rows before it stand, and the showing and the activation each
    // report it.
    const QString tooMany = QStringLiteral("Строка делится больше чем на 255 частей.");
    QCOMPARE(world_->boxes.errors, (QStringList{tooMany, tooMany}));
    for (int i = 0; i < 40; ++i)
        QCOMPARE(Form1->QuestRows[i].Combo != nullptr, i < 29);
    QVERIFY(!Form1->RecommendImage);
}

void TestMainWindow::startUpGivesQtsTextsInRussianFromTheFirstInput_data()
{
    QTest::addColumn<bool>("clickFirst");
    QTest::newRow("the window painted") << false;
    QTest::newRow("a right click before the painting") << true;
}

void TestMainWindow::startUpGivesQtsTextsInRussianFromTheFirstInput()
{
    QFETCH(bool, clickFirst);
    // Forty questions: the page has a scroll bar.
    world_->seed(QStringLiteral("lists/forty.txt"));
    StartForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    // Not before the window is on the screen.
    QCOMPARE(QCoreApplication::translate("QScrollBar", "Scroll here"),
             QStringLiteral("Scroll here"));
    if (!clickFirst)
        QTRY_VERIFY(Form2 != nullptr);
    // The menu of a right click on the page's scroll bar, which runs while it is open.
    QStringList captions;
    QTimer::singleShot(0, [&captions] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                captions << action->text();
            menu->close();
        }
    });
    QScrollBar* bar = Form1->ScrollBox1->verticalScrollBar();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 100),
                            bar->mapToGlobal(QPoint(5, 100)));
    QApplication::sendEvent(bar, &click);
    QCOMPARE(captions.value(0), QStringLiteral("Прокрутить сюда"));
}

void TestMainWindow::activationShowsTheFilesAsTheyAreNow_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("plateWidth");
    QTest::newRow("nothing") << "" << 3 << 124;
    QTest::newRow("a question less") << "list" << 2 << 124;
    QTest::newRow("a smaller picture") << "picture" << 3 << 62;
}

// The files may change between the showing and the activation that follows it, or while another
// of the program's windows is in front: the activation shows them as they are then.
void TestMainWindow::activationShowsTheFilesAsTheyAreNow()
{
    QFETCH(QString, change);
    QFETCH(int, questions);
    QFETCH(int, plateWidth);
    world_->seed(QStringLiteral("lists/three.txt"));
    CreateForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    Form1->show();
    QCOMPARE(static_cast<int>(Form1->QuestRows.size()), 3);
    if (change == QLatin1String("list")) {
        PutFixture(QStringLiteral("lists/twoofthree.txt"), QStringLiteral("List.txt"));
    } else if (change == QLatin1String("picture")) {
        QImage smaller(62, 20, QImage::Format_ARGB32);
        smaller.fill(Qt::darkGreen);
        QVERIFY(smaller.save(TestFile(QStringLiteral("button.png")), "PNG"));
    }
    ShowMainWindow();

    QCOMPARE(static_cast<int>(Form1->QuestRows.size()), questions);
    QCOMPARE(Form1->ScrollBox1->content()->findChildren<PlainCombo*>().size(), questions);
    for (const QuestRow& row : Form1->QuestRows)
        QCOMPARE(row.Image->width(), plateWidth);
    QVERIFY(world_->boxes.errors.isEmpty());
}

// The design's worked example: factor 1, ScrollBox1 841 wide, a 124 x 40 picture and a one-line
// question in row 0.
void TestMainWindow::oneLineQuestionFollowsTheWorkedExample()
{
    world_->seed(QStringLiteral("lists/one.txt"));
    world_->start();
    const QuestRow& row = Form1->QuestRows.at(0);
    QCOMPARE(row.Label->geometry(), QRect(32, 20, 660, 18));
    QCOMPARE(row.Image->geometry(), QRect(700, 11, 124, 40));
    QCOMPARE(row.Combo->x(), 708);
    QCOMPARE(row.Combo->width(), 105);
    QCOMPARE(Form1->RecommendImage->geometry(), QRect(700, 88, 124, 40));
}

void TestMainWindow::rowsFollowTheLayoutRules_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("firstAnswers");
    QTest::addColumn<bool>("firstWraps");
    const QString empty;
    QTest::newRow("three questions")
        << "lists/three.txt" << QStringList{"Да, с мокротой", "Да, сухой", "Нет"} << false;
    QTest::newRow("no questions") << "lists/none.txt" << QStringList{} << false;
    QTest::newRow("one question, one answer") << "lists/one.txt" << QStringList{"Да"} << false;
    QTest::newRow("answers ending in ;")
        << "lists/trailing.txt" << QStringList{"Да", "Нет", empty} << false;
    QTest::newRow("empty question text")
        << "lists/emptytext.txt" << QStringList{"Да", "Нет"} << false;
    QTest::newRow("question longer than a line")
        << "lists/wrapping.txt" << QStringList{"Да", "Нет"} << true;
}

void TestMainWindow::rowsFollowTheLayoutRules()
{
    QFETCH(QString, list);
    QFETCH(QStringList, firstAnswers);
    QFETCH(bool, firstWraps);
    world_->seed(list);
    world_->start();
    QVERIFY(world_->boxes.errors.isEmpty());
    VerifyQuestionPage(1);
    if (firstAnswers.isEmpty()) {
        QVERIFY(Form1->QuestRows.empty());
        return;
    }
    PlainCombo* first = Form1->QuestRows[0].Combo;
    QStringList items;
    for (int i = 0; i < first->count(); ++i)
        items.append(first->itemText(i));
    QCOMPARE(items, firstAnswers);
    QCOMPARE(first->currentIndex(), firstAnswers.size() - 1);
    const int oneLine = OneLineHeight(Form1->QuestRows[0].Label->font());
    if (firstWraps)
        QVERIFY(Form1->QuestRows[0].Label->height() >= 2 * oneLine);
    else
        QCOMPARE(Form1->QuestRows[0].Label->height(), oneLine);
}

void TestMainWindow::smallScreenScalesTheWindowOnce_data()
{
    QTest::addColumn<int>("screenWidth");
    // The program's start makes the hidden patient-data row after the window is scaled.
    QTest::addColumn<bool>("programStart");
    QTest::newRow("1366 pixels") << 1366 << false;
    QTest::newRow("1366 pixels, program start") << 1366 << true;
    QTest::newRow("1024 pixels") << 1024 << false;
    QTest::newRow("1024 pixels, program start") << 1024 << true;
    QTest::newRow("exactly 1792 pixels") << 1792 << false;
    QTest::newRow("1920 pixels") << 1920 << false;
    QTest::newRow("1920 pixels, program start") << 1920 << true;
}

void TestMainWindow::smallScreenScalesTheWindowOnce()
{
    QFETCH(int, screenWidth);
    QFETCH(bool, programStart);
    world_->seed(QStringLiteral("lists/three.txt"));
    // Tall enough for the window to keep its scaled height.
    world_->setScreen(TestScreen(screenWidth, 1200));
    const bool scaled = screenWidth < 1792;
    const double f = scaled ? screenWidth / 1792.0 : 1.0;

    if (programStart) {
        StartForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
        QTRY_VERIFY(Form1->Label1 && Form2);
    } else {
        CreateForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
        Form1->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Only the first build, from the showing, uses the factor; the program's start follows it
    // with the activation's build.
    const double firstBuild = programStart ? 1 : f;
    QCOMPARE(Form1->ScaleX, firstBuild);
    QCOMPARE(Form1->ScaleY, firstBuild);

    // The outer size before scaling: the design client area with menu bar and frame around it.
    const QSize around = Form1->frameGeometry().size() - Form1->centralWidget()->size();
    const QSize designOuter = QSize(850, 970) + around;
    const QSize outer(rnd(designOuter.width() * f), rnd(designOuter.height() * f));
    QCOMPARE(Form1->frameGeometry().size(), outer);
    if (screenWidth == 1366) {
        // A window 866 wide, as with a frame of 8 on either side, would become 660 wide.
        QCOMPARE(rnd(866 * f), 660);
        QCOMPARE(FontPoints(Form1->Label1->font()), 10);
        QCOMPARE(FontPoints(Form1->Label4->font()), 8);
        QCOMPARE(FontPoints(Form1->Label5->font()), 8);
    }
    const int pageTop = rnd(37 * f);
    if (scaled) {
        QCOMPARE(Form1->PageControl1->geometry(),
                 QRect(0, pageTop, outer.width(), outer.height() - pageTop - 48));
        QCOMPARE(Form1->ScrollBox1->size(), Form1->PageControl1->size() - QSize(10, 9));
        QCOMPARE(Form1->Label4->x() + Form1->Label4->width(), outer.width() - 20);
    } else {
        QCOMPARE(Form1->PageControl1->geometry(), QRect(0, 37, 850, 933));
        QCOMPARE(Form1->Label4->x(), 670);
    }
    const int lefts[] = {32, 336, 568, 32};
    const int points[] = {13, 13, 13, 11};
    const AutoLabel* labels[] = {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label5};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(labels[i]->x(), rnd(lefts[i] * f));
        QCOMPARE(FontPoints(labels[i]->font()), rnd(points[i] * f));
    }
    QCOMPARE(FontPoints(Form1->Label4->font()), rnd(10 * f));
    VerifyQuestionPage(firstBuild, f);

    ProgramWorld::activate();
    QCOMPARE(Form1->ScaleX, 1.0);
    VerifyQuestionPage(1, f);
    QCOMPARE(Form1->frameGeometry().size(), outer);
    ProgramWorld::activate();
    QCOMPARE(Form1->frameGeometry().size(), outer);
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestMainWindow::tallWindowFitsTheWorkArea_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<QRect>("workArea");
    QTest::newRow("1366 x 768 under a panel 100 high") << 1366 << QRect(0, 100, 1366, 668);
    QTest::newRow("1920 x 1080 above a task bar 180 high") << 1920 << QRect(0, 0, 1920, 900);
}

// The window, scaled or not, is made as tall as the work area and placed inside it; the page
// control and the scroll box follow by the scaling's formulas.
void TestMainWindow::tallWindowFitsTheWorkArea()
{
    QFETCH(int, screenWidth);
    QFETCH(QRect, workArea);
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->setScreen(TestScreen(screenWidth, workArea.bottom() + 1, workArea));
    CreateForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    const double f = screenWidth < 1792 ? screenWidth / 1792.0 : 1.0;
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // The menu bar and the frame around the client area.
    const QSize around = Form1->frameGeometry().size() - Form1->centralWidget()->size();

    const QRect outer = Form1->frameGeometry();
    QCOMPARE(outer.height(), workArea.height());
    QCOMPARE(outer.width(), rnd((850 + around.width()) * f));
    QVERIFY2(workArea.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(outer.x())
                                                      .arg(outer.y())
                                                      .arg(outer.width())
                                                      .arg(outer.height())));
    const int pageTop = rnd(37 * f);
    QCOMPARE(Form1->PageControl1->y(), pageTop);
    QCOMPARE(Form1->PageControl1->height(), outer.height() - pageTop - 48);
    QCOMPARE(Form1->ScrollBox1->height(), Form1->PageControl1->height() - 9);
    if (f == 1.0) {
        QCOMPARE(Form1->centralWidget()->width(), 850);
        QCOMPARE(Form1->ScrollBox1->width(), 841);
    }
    QVERIFY(world_->boxes.errors.isEmpty());
}

// A frame the window manager tells after the first showing, other than Qt's here, sizes the
// window as the scaling would have with it: the design's outer size with that frame, scaled by
// 1280 / 1792, made as tall as the work area. The first frame again gives the first sizes back.
void TestMainWindow::laterFrameFitsTheWindowAgain()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->setScreen(TestScreen(1280, 720));
    CreateForms(Edition::User, TestQuestionnaireFolder(), world_->screen());
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const QSize first = Form1->size();
    const QRect firstPage = Form1->PageControl1->geometry();
    const QPoint firstLabel4 = Form1->Label4->pos();
    const QRect outside = Form1->frameGeometry();
    const QRect inside = Form1->geometry();
    const QMargins qtFrame(inside.left() - outside.left(), inside.top() - outside.top(),
                           outside.right() - inside.right(), outside.bottom() - inside.bottom());

    const QMargins frame(1, 20, 1, 1);
    Form1->fitToScreen(frame);
    const QSize outer = Form1->size().grownBy(frame);
    // 852 × 1280 / 1792 = 608.57…
    QCOMPARE(outer, QSize(609, 720));
    QCOMPARE(Form1->PageControl1->geometry(), QRect(0, 26, 609, 720 - 26 - 48));
    QCOMPARE(Form1->ScrollBox1->size(), QSize(599, 720 - 26 - 48 - 9));
    QCOMPARE(Form1->Label4->x() + Form1->Label4->width(), 609 - 20);

    Form1->fitToScreen(qtFrame);
    QCOMPARE(Form1->size(), first);
    QCOMPARE(Form1->PageControl1->geometry(), firstPage);
    QCOMPARE(Form1->Label4->pos(), firstLabel4);
    QVERIFY(world_->boxes.errors.isEmpty());
}

// On a small screen the question label is narrower than the width its height was first fitted
// at; a question that fits that width on one line needs two at the narrower one.
void TestMainWindow::questionLabelFitsTheWidthItKeeps()
{
    world_->seed(QStringLiteral("lists/one.txt"));
    world_->setScreen(TestScreen(1366, 768));
    world_->start();
    const int firstWidth = Form1->Label3->x() + Form1->Label3->width() - Form1->Label1->x();
    const int keptWidth = Form1->ScrollBox1->width() - 124 - 17 - 40;
    QVERIFY(keptWidth < firstWidth);
    const QFontMetrics metrics(Form1->QuestRows[0].Label->font());
    QString question = QStringLiteral("Есть ли у вас");
    while (metrics.horizontalAdvance(question) <= keptWidth)
        question += QStringLiteral(" а");
    QVERIFY(metrics.horizontalAdvance(question) < firstWidth);
    QFile list(TestFile(QStringLiteral("List.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("1\r\n" + question.toUtf8() + "\r\nДа;Нет\r\n");
    list.close();

    ProgramWorld::activate();
    QCOMPARE(Form1->QuestRows[0].Label->width(), keptWidth);
    // Two lines of the one-line height 18.
    QCOMPARE(Form1->QuestRows[0].Label->height(), 2 * 18);
    QCOMPARE(Form1->RecommendImage->y(), 20 + 2 * 18 + 50);
}

void TestMainWindow::windowShowsWhenTheFirstBuildFails()
{
    world_->start();
    QVERIFY(Form1->isVisible());
    QCOMPARE(world_->boxes.errors,
             QStringList({QStringLiteral("File not found."), QStringLiteral("File not found.")}));
    QVERIFY(Form1->QuestRows.empty());
    QVERIFY(!Form1->RecommendImage);
    QVERIFY(Form1->Label5->isVisible());
}

namespace {

// A page of three questions whose build stopped in the first row: that row has its label and
// plate, and its list when the row was finished; nothing after it exists.
void VerifyPageEndsInFirstRow(bool rowFinished)
{
    QCOMPARE(static_cast<int>(Form1->QuestRows.size()), 3);
    QVERIFY(Form1->QuestRows[0].Label && Form1->QuestRows[0].Image);
    QCOMPARE(Form1->QuestRows[0].Combo != nullptr, rowFinished);
    for (int i = 1; i < 3; ++i)
        QVERIFY(!Form1->QuestRows[i].Label && !Form1->QuestRows[i].Image &&
                !Form1->QuestRows[i].Combo);
    QVERIFY(!Form1->RecommendImage);
    QCOMPARE(CountOn<AutoLabel>(Form1->ScrollBox1), 1);
    QCOMPARE(CountOn<Picture>(Form1->ScrollBox1), 1);
    QCOMPARE(CountOn<PlainCombo>(Form1->ScrollBox1), rowFinished ? 1 : 0);
    QCOMPARE(CountOn<Plate>(Form1->ScrollBox1), 0);
}

} // namespace

void TestMainWindow::failedBuildKeepsWhatWasBuilt_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("keepsPreviousRows");
    QTest::newRow("List.txt missing") << "no list"
                                      << "File not found." << true;
    QTest::newRow("count not a number") << "bad count"
                                        << "Invalid numeric input." << true;
    QTest::newRow("button.png missing")
        << "no picture"
        << "Не удалось открыть файл рисунка \"button.png\"" << false;
    QTest::newRow("button.png not a PNG")
        << "not a picture"
        << "Файл \"button.png\" не является рисунком PNG." << false;
}

void TestMainWindow::failedBuildKeepsWhatWasBuilt()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    QFETCH(bool, keepsPreviousRows);
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->start();
    QVERIFY(world_->boxes.errors.isEmpty());
    QList<QPointer<QWidget>> previous;
    for (const QuestRow& row : Form1->QuestRows)
        previous << row.Label << row.Image << row.Combo;
    previous << Form1->RecommendImage;
    Form1->Label5->hide();

    if (failure == QLatin1String("no list"))
        RemoveFile(QStringLiteral("List.txt"));
    else if (failure == QLatin1String("bad count"))
        PutFixture(QStringLiteral("lists/badcount.txt"), QStringLiteral("List.txt"));
    else if (failure == QLatin1String("no picture"))
        RemoveFile(QStringLiteral("button.png"));
    else
        PutFixture(QStringLiteral("notpng.png"), QStringLiteral("button.png"));
    ProgramWorld::activate();

    QCOMPARE(world_->boxes.errors, QStringList{message});
    QVERIFY(Form1->Label5->isVisible());
    if (keepsPreviousRows) {
        for (const QPointer<QWidget>& control : previous)
            QVERIFY(!control.isNull());
        VerifyQuestionPage(1);
    } else {
        // The first row got its label and an empty plate; nothing after them exists.
        VerifyPageEndsInFirstRow(false);
        QVERIFY(!Form1->QuestRows[0].Image->hasImage());
    }

    // With the files mended the next build replaces exactly what exists.
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->boxes.clear();
    ProgramWorld::activate();
    QVERIFY(world_->boxes.errors.isEmpty());
    VerifyQuestionPage(1);
}

// The rows of the questions read before one that cannot be read stand; nothing after them does.
void TestMainWindow::questionThatCannotBeReadEndsThePage()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    QFile list(TestFile(QStringLiteral("List.txt")));
    QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write("3\r\nПервый\r\nда;нет\r\nВторой\r\n" + QByteArray(255, ';') +
               "\r\nТретий\r\nда;нет\r\n");
    list.close();
    world_->start();

    // Built twice at start-up, as shown and as activated.
    const QString tooMany = QStringLiteral("Строка делится больше чем на 255 частей.");
    QCOMPARE(world_->boxes.errors, (QStringList{tooMany, tooMany}));
    VerifyPageEndsInFirstRow(true);
    QCOMPARE(Form1->QuestRows[0].Label->caption(), QStringLiteral("Первый"));
    QCOMPARE(Form1->QuestRows[0].Combo->count(), 2);
    QCOMPARE(Form1->QuestData.n, 3);
}

void TestMainWindow::rebuildKeepsAnswersOfAnUnchangedList_data()
{
    QTest::addColumn<QString>("newList");
    QTest::addColumn<bool>("kept");
    QTest::newRow("same list") << "lists/three.txt" << true;
    QTest::newRow("an answer added") << "lists/changedanswers.txt" << false;
    QTest::newRow("a question reworded") << "lists/changedtext.txt" << false;
    QTest::newRow("a question less") << "lists/twoofthree.txt" << false;
}

void TestMainWindow::rebuildKeepsAnswersOfAnUnchangedList()
{
    QFETCH(QString, newList);
    QFETCH(bool, kept);
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->start();
    const QList<int> chosen{0, 1, 0};
    Choose(chosen);
    PutFixture(newList, QStringLiteral("List.txt"));
    ProgramWorld::activate();
    VerifyQuestionPage(1);
    QCOMPARE(ChosenIndexes(), kept ? chosen : LastAnswers());
}

void TestMainWindow::reloadResetsThePage_data()
{
    QTest::addColumn<int>("questions");
    QTest::newRow("thirty questions") << 30;
    QTest::newRow("no questions") << 0;
}

void TestMainWindow::reloadResetsThePage()
{
    QFETCH(int, questions);
    world_->seed(QStringLiteral("lists/none.txt"));
    WriteLongList(questions);
    world_->start();
    QCOMPARE(static_cast<int>(Form1->QuestRows.size()), questions);
    QList<int> first;
    for (int i = 0; i < questions; ++i)
        first << 0;
    Choose(first);
    Form1->ScrollBox1->setVertPosition(300);
    QCOMPARE(Form1->ScrollBox1->vertPosition(), questions ? 300 : 0);
    Form1->CheckAnswer(Form1->RecommendImage);
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    QVERIFY(Form1->Label5->isHidden());

    QPointer<PlainCombo> kept = questions ? Form1->QuestRows[0].Combo : nullptr;
    Form1->N3->trigger();
    QCOMPARE(Form1->PageControl1->activePageIndex(), 0);
    QCOMPARE(Form1->ScrollBox1->vertPosition(), 0);
    QVERIFY(Form1->Label5->isVisible());
    QCOMPARE(ChosenIndexes(), LastAnswers());
    // Nothing is rebuilt.
    if (questions)
        QCOMPARE(Form1->QuestRows[0].Combo, kept.data());
    // The reset answers stay reset when the unchanged list is built again.
    ProgramWorld::activate();
    QCOMPARE(ChosenIndexes(), LastAnswers());
}

void TestMainWindow::control0TakesTheFocusAway()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->start();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    PlainCombo* combo = Form1->QuestRows[1].Combo;
    combo->setFocus();
    QVERIFY(combo->hasFocus());
    // The user picking an answer ends with the focus off the list.
    emit combo->activated(0);
    QVERIFY(!combo->hasFocus());
    QCOMPARE(QApplication::focusWidget(), Form1);

    combo->setFocus();
    Form1->Control0(Form1->ScrollBox1);
    QCOMPARE(QApplication::focusWidget(), Form1);
}

void TestMainWindow::control0LeavesAnotherActiveWindowAlone()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->start();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    PlainCombo* combo = Form1->QuestRows[1].Combo;
    combo->setFocus();

    QLineEdit other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    QCOMPARE(QApplication::focusWidget(), &other);
    QCOMPARE(Form1->focusWidget(), combo);
    Form1->Control0(combo);
    QVERIFY(Form1->focusWidget() == nullptr);
    QCOMPARE(QApplication::activeWindow(), &other);
    QCOMPARE(QApplication::focusWidget(), &other);
}

void TestMainWindow::editorCommandDisablesTheMainWindowOnly()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start(Edition::Administrator);
    Form1->N1->trigger();
    QVERIFY(Form2->isVisible());
    QVERIFY(Form2->isEnabled());
    QVERIFY(Form3->isEnabled());
    QVERIFY(!Form1->isEnabled());
    // Its close button does nothing while the editor is open.
    QVERIFY(!Form1->close());
    QVERIFY(Form1->isVisible());
    Form1->setEnabled(true);
}

void TestMainWindow::aboutCommandShowsTheAboutWindow()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->start();
    Form1->N4->trigger();
    QVERIFY(Form3->isVisible());
    QVERIFY(Form1->isEnabled());
    Form1->N4->trigger();
    QVERIFY(Form3->isVisible());
}

// The editor and the About window are centred, frame included, on the screens the main window
// was given, not on whatever screens the system reports.
void TestMainWindow::everyWindowIsCentredOnTheGivenScreens()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->setScreen(TestScreen(2560, 1440));
    world_->start(Edition::Administrator);
    const auto centred = [](const QWidget* window) {
        const QSize outer = window->frameGeometry().size();
        return QPoint(1280 - outer.width() / 2, 720 - outer.height() / 2);
    };
    QCOMPARE(Form1->frameGeometry().topLeft(), centred(Form1));
    Form1->N4->trigger();
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form3->frameGeometry().topLeft(), centred(Form3));
    Form3->close();
    Form1->N1->trigger();
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->frameGeometry().topLeft(), centred(Form2));
    Form2->close();
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"

// The results page: the texts that match the chosen answers, in file order with a blank line
// after each, the box sized to its lines, the back plate under it, the way back, and what a
// missing file leaves.

#include "mainwindowtesttools.h"

#include "kit/memo.h"
#include "kit/pagecontrol.h"
#include "kit/rounding.h"

#include <memory>

namespace {

void ShowResults()
{
    QTest::mouseClick(Form1->RecommendImage, Qt::LeftButton);
}

// Checks the box's height and the back plate with its caption below it.
void VerifyResultsLayout()
{
    const Memo* notes = Form1->Notes;
    QCOMPARE(notes->pos(), QPoint(28, 16));
    QCOMPARE(Form1->ScrollBox2->size(), Form1->ScrollBox1->size());
    QCOMPARE(notes->width(), Form1->ScrollBox2->width() - 40);
    QCOMPARE(notes->height(), (notes->displayedLineCount() + 1) * notes->displayedLineHeight());
    // Guards the uses of the pointer below. A failed check returns only from this function, so the
    // calling test goes on.
    QVERIFY(Form1->BackImage);
    // 124 by 40, with its right edge 17 from the box's right side and its top 20 below the memo,
    // which starts at 16: a memo 51 high puts the plate at 87.
    const QRect plate(Form1->ScrollBox2->width() - 124 - 17, 16 + notes->height() + 20, 124, 40);
    QCOMPARE(Form1->BackImage->plateGeometry(), plate);
    QCOMPARE(Form1->BackImage->geometry(), plate);
    QVERIFY(Form1->BackImage->hasImage());
    QCOMPARE(Form1->BackImage->text(), QStringLiteral("Назад"));
    QCOMPARE(FontPoints(Form1->BackImage->font()), 12);
    const QRect caption = Form1->BackImage->captionGeometry();
    // A label without a parent measures the same text in the same font, which gives the size the
    // plate's caption must have.
    AutoLabel label(nullptr, QStringLiteral("Назад"));
    label.setFont(Form1->BackImage->font());
    QCOMPARE(caption.size(), label.size());
    // The caption is centred in the plate and then moved 2 left and 3 up. captionGeometry() counts
    // from the scroll box, not from the plate, hence plate.left() and plate.top().
    QCOMPARE(caption.topLeft(), QPoint(rnd((124 - caption.width()) / 2.0) + plate.left() - 2,
                                       rnd((40 - caption.height()) / 2.0) + plate.top() - 3));
    // One plate even after several visits, and no separate picture or label over it: the caption
    // belongs to the plate.
    QCOMPARE(CountOn<Plate>(Form1->ScrollBox2), 1);
    QCOMPARE(CountOn<Picture>(Form1->ScrollBox2), 0);
    QCOMPARE(CountOn<AutoLabel>(Form1->ScrollBox2), 0);
}

} // namespace

class TestResultsPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitGuiTestCase(); }
    void init();
    void cleanup();

    void matchingTextsAreListed_data();
    void matchingTextsAreListed();
    void notesHeightFollowsTheDesign_data();
    void notesHeightFollowsTheDesign();
    void backKeepsTheAnswers();
    void showingTwiceGivesOneBackPlate();
    void missingTextsAtFirstVisit();
    void missingPictureLeavesNoWayBack();

private:
    std::unique_ptr<ProgramWorld> world_;
};

void TestResultsPage::init()
{
    world_ = std::make_unique<ProgramWorld>();
}

void TestResultsPage::cleanup()
{
    // The world has to be taken down first; the check after it looks for windows that outlived it.
    world_.reset();
    VerifyNoWindowLeft();
}

void TestResultsPage::matchingTextsAreListed_data()
{
    // answers holds one chosen index per question, counted from 0; shown holds indexes into
    // ResultsTexts; wraps tells whether a shown text needs more than one displayed line.
    QTest::addColumn<QString>("texts");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<bool>("wraps");
    // Question 1 "Да;Нет", question 2 "Высокая;Нормальная"; the texts: always; cough "Да";
    // high temperature (long); "Нет" or "Нормальная".
    QTest::newRow("answers untouched")
        << "results/textsFile.txt" << QList<int>{1, 1} << QList<int>{0, 3} << false;
    // With "Да" and "Нормальная" the last text joins through its second condition. With {0, 0}
    // below neither of its answers is chosen and it drops out, and {1, 0} brings it back through
    // "Нет".
    QTest::newRow("cough") << "results/textsFile.txt" << QList<int>{0, 1} << QList<int>{0, 1, 3}
                           << false;
    QTest::newRow("cough and high temperature")
        << "results/textsFile.txt" << QList<int>{0, 0} << QList<int>{0, 1, 2} << true;
    QTest::newRow("high temperature only")
        << "results/textsFile.txt" << QList<int>{1, 0} << QList<int>{0, 2, 3} << true;
    QTest::newRow("nothing matches")
        << "results/none.txt" << QList<int>{1, 1} << QList<int>{} << false;
    QTest::newRow("one short text")
        << "results/one.txt" << QList<int>{1, 1} << QList<int>{0} << false;
    QTest::newRow("one wrapping text")
        << "results/wrapped.txt" << QList<int>{1, 1} << QList<int>{2} << true;
}

void TestResultsPage::matchingTextsAreListed()
{
    QFETCH(QString, texts);
    QFETCH(QList<int>, answers);
    QFETCH(QList<int>, shown);
    QFETCH(bool, wraps);
    world_->seed(QStringLiteral("results/List.txt"), texts);
    world_->start();
    Choose(answers);
    ShowResults();
    QVERIFY(world_->boxes.errors.isEmpty());
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    QVERIFY(Form1->Label5->isHidden());

    // Every text brings an empty line with it, so two texts make four lines, and no text leaves
    // the memo empty.
    QStringList expected;
    for (int index : shown)
        expected << ResultsTexts[index] << QString();
    QCOMPARE(Form1->Notes->lines(), expected);
    // lines() keeps each text as one line however it wraps, so wrapping shows only in the
    // displayed count.
    const int displayed = Form1->Notes->displayedLineCount();
    if (wraps)
        QVERIFY(displayed > expected.size());
    else
        QCOMPARE(displayed, expected.size());
    VerifyResultsLayout();
}

// The design's own cases: the box is one line of 17 higher than the lines it shows, and the back
// plate stands 20 below it.
void TestResultsPage::notesHeightFollowsTheDesign_data()
{
    QTest::addColumn<QString>("texts");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("plateTop");
    // (0 + 1) * 17 = 17, and 16 + 17 + 20 = 53. One text with its empty line makes two lines, so 3
    // * 17 = 51 and 87; wrapped into three it makes four, so 5 * 17 = 85 and 121.
    QTest::newRow("no text matches") << "results/none.txt" << 17 << 53;
    QTest::newRow("one text on one line") << "results/one.txt" << 51 << 87;
    QTest::newRow("one text wrapping into three lines") << "results/threelines.txt" << 85 << 121;
}

void TestResultsPage::notesHeightFollowsTheDesign()
{
    QFETCH(QString, texts);
    QFETCH(int, height);
    QFETCH(int, plateTop);
    world_->seed(QStringLiteral("results/List.txt"), texts);
    world_->start();
    ShowResults();
    QVERIFY(world_->boxes.errors.isEmpty());
    QCOMPARE(Form1->Notes->height(), height);
    QVERIFY(Form1->BackImage);
    QCOMPARE(Form1->BackImage->y(), plateTop);
}

void TestResultsPage::backKeepsTheAnswers()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start();
    // Not the answers the form starts with, so a page reset on the way back would show in the
    // indexes below.
    Choose({0, 0});
    ShowResults();
    // A click on the caption.
    QTest::mouseClick(Form1->BackImage, Qt::LeftButton, {},
                      Form1->BackImage->captionGeometry().center() - Form1->BackImage->pos());
    QCOMPARE(Form1->PageControl1->activePageIndex(), 0);
    QVERIFY(Form1->Label5->isVisible());
    QCOMPARE(Form1->ScrollBox1->vertPosition(), 0);
    QCOMPARE(ChosenIndexes(), QList<int>({0, 0}));
    // The plate works as its caption does.
    ShowResults();
    QTest::mouseClick(Form1->BackImage, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(Form1->PageControl1->activePageIndex(), 0);
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestResultsPage::showingTwiceGivesOneBackPlate()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start();
    Choose({0, 1});
    ShowResults();
    const QStringList first = Form1->Notes->lines();
    // Calls the handler directly with the plate as its argument. If the second visit added to the
    // memo instead of refilling it, the lines would double.
    Form1->GoBackDown(Form1->BackImage);
    ShowResults();
    QCOMPARE(Form1->Notes->lines(), first);
    VerifyResultsLayout();
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestResultsPage::missingTextsAtFirstVisit()
{
    world_->seed(QStringLiteral("results/List.txt"));
    world_->start();
    ShowResults();
    QCOMPARE(world_->boxes.errors, QStringList{QStringLiteral("File not found.")});
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    QVERIFY(Form1->Label5->isHidden());
    QVERIFY(Form1->Notes->lines().isEmpty());
    // The failed reading comes before the memo is sized and the plate made, so the memo keeps its
    // 787 by 169, although the page has already been switched.
    QCOMPARE(Form1->Notes->geometry(), QRect(28, 16, 787, 169));
    QVERIFY(!Form1->BackImage);

    // A later visit with the file back shows it; a visit without it keeps that page.
    Form1->N3->trigger();
    PutFixture(QStringLiteral("results/one.txt"), QStringLiteral("textsFile.txt"));
    ShowResults();
    const QStringList shown = Form1->Notes->lines();
    QCOMPARE(shown, QStringList({ResultsTexts[0], QString()}));
    Form1->GoBackDown(Form1->BackImage);
    RemoveFile(QStringLiteral("textsFile.txt"));
    ShowResults();
    // The failed reading leaves the memo, its height and the plate from the visit before, so the
    // page is still whole.
    QCOMPARE(Form1->Notes->lines(), shown);
    VerifyResultsLayout();
}

void TestResultsPage::missingPictureLeavesNoWayBack()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start();
    // Removed after start(), so only the visit to the results meets the missing picture, and one
    // message is expected.
    RemoveFile(QStringLiteral("button.png"));
    ShowResults();
    QCOMPARE(world_->boxes.errors,
             QStringList{QStringLiteral("Не удалось открыть файл рисунка \"button.png\"")});
    // The texts are listed all the same. No answer was chosen here, so these are the texts for the
    // answers the form starts with, the same as for {1, 1}.
    QCOMPARE(Form1->Notes->lines(),
             QStringList({ResultsTexts[0], QString(), ResultsTexts[3], QString()}));
    // An empty plate without a caption: nothing to click, nothing the Tab key stops at.
    QVERIFY(Form1->BackImage && !Form1->BackImage->hasImage());
    QVERIFY(Form1->BackImage->text().isEmpty());
    QCOMPARE(Form1->BackImage->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(Form1->BackImage, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    QVERIFY(Form1->Label5->isHidden());

    // The next visit replaces exactly the plate that exists.
    Form1->N3->trigger();
    PutFixture(QStringLiteral("button.png"), QStringLiteral("button.png"));
    ShowResults();
    // The layout check counts one plate and wants an image on it, so the empty one must be gone
    // and not merely covered.
    VerifyResultsLayout();
}

QTEST_MAIN(TestResultsPage)
#include "test_resultspage.moc"

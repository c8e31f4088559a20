// The questionnaire by keyboard alone: the Tab order, answering with the arrow keys and the open
// list, the plates pressed by Enter or Space, the way back from the results, the menus by F10 and
// Alt+letter, the About window opened and closed by keys, and a focus ring that a partly sighted
// patient can see while a mouse user sees the windows as designed.

#include "mainwindowtesttools.h"

#include "Unit3.h"
#include "kit/memo.h"
#include "kit/pagecontrol.h"

#include <QAbstractItemView>
#include <QFocusFrame>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

#include <cmath>
#include <memory>

namespace {

// Null while no window of the program is active. The helpers and tests pass the result straight to
// QTest::keyClick, so a test has to wait for an active window first, as start() does.
QWidget* Focused()
{
    return QApplication::focusWidget();
}

// The key goes to whatever holds the focus at this moment, so repeated calls walk on along the Tab
// chain instead of starting from the window each time.
void PressTab()
{
    QTest::keyClick(Focused(), Qt::Key_Tab);
}

// From the window itself, as after start-up, Tab by Tab to the control.
void TabTo(QWidget* control)
{
    // A control that has the focus already takes no key press. Twenty presses are the limit, so
    // that a control outside the Tab chain ends in a failed comparison below and not in an endless
    // loop.
    for (int i = 0; i < 20 && Focused() != control; ++i)
        PressTab();
    QCOMPARE(Focused(), control);
}

// WCAG's contrast ratio of two colours.
double Contrast(QColor a, QColor b)
{
    // Relative luminance: each channel is made linear first, then weighted. The weights add up to
    // 1, so black gives 0 and white gives 1.
    const auto luminance = [](QColor c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, black against white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Needed for Edition to be a column type of menusByF10_data and to be read back by QFETCH.
Q_DECLARE_METATYPE(Edition)

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitGuiTestCase(); }
    void init();
    void cleanup();

    void tabVisitsEveryControlInOrder();
    void arrowsBrowseAClosedList();
    void pickInTheOpenListKeepsTheFocus();
    void mousePickStillTakesTheFocusAway();
    void rebuildKeepsTheKeyboardPlace_data();
    void rebuildKeepsTheKeyboardPlace();
    void platePressedByKey_data();
    void platePressedByKey();
    void clickLeavesTheFocusWhereItWas();
    void backKeysKeepTheAnswers_data();
    void backKeysKeepTheAnswers();
    void caretShowsOnlyForTheKeyboard();
    void focusRingStandsOutFromThePlate();
    void mouseUserSeesNoRing();
    void menusByF10_data();
    void menusByF10();
    void menuAccelerators_data();
    void menuAccelerators();
    void aboutOpensAndClosesByKeys();

private:
    // Puts the named files in place and starts the program with them. Each test that goes on to
    // the results page passes a texts file as well as a list.
    void start(const QString& list, const QString& texts = QString());

    // Made anew before each data row and dropped after it, so the form's widgets must not be used
    // past cleanup().
    std::unique_ptr<ProgramWorld> world_;
};

void TestKeyboard::init()
{
    world_ = std::make_unique<ProgramWorld>();
}

void TestKeyboard::cleanup()
{
    // The program is taken down first; the check after it is about windows that outlive it.
    world_.reset();
    VerifyNoWindowLeft();
}

void TestKeyboard::start(const QString& list, const QString& texts)
{
    // The files have to be there before the program starts. The wait for the active window matters
    // to every key test: without an active window QApplication::focusWidget() is null and there is
    // nothing to send keys to.
    world_->seed(list, texts);
    world_->start();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void TestKeyboard::tabVisitsEveryControlInOrder()
{
    start(QStringLiteral("lists/three.txt"), QStringLiteral("results/textsFile.txt"));
    // At start the window itself has the focus: nothing shows a focus mark.
    QCOMPARE(Focused(), Form1);
    // The first list stands at the end again: the fifth Tab comes from the plate and has to wrap
    // round to the start of the chain.
    const QList<QWidget*> order{Form1->QuestRows[0].Combo, Form1->QuestRows[1].Combo,
                                Form1->QuestRows[2].Combo, Form1->RecommendImage,
                                Form1->QuestRows[0].Combo};
    for (QWidget* expected : order) {
        PressTab();
        QCOMPARE(Focused(), expected);
    }
    // Backwards from the first list to the plate.
    QTest::keyClick(Focused(), Qt::Key_Backtab);
    QCOMPARE(Focused(), Form1->RecommendImage);
}

// Follows the index of the first list through a closed list: 2 at the start, 0 after two presses
// of Up, 1 after Down. The focus is checked after both directions, because a pick that gave it
// away would make the next arrow key land elsewhere.
void TestKeyboard::arrowsBrowseAClosedList()
{
    start(QStringLiteral("lists/three.txt"));
    PlainCombo* first = Form1->QuestRows[0].Combo;
    TabTo(first);
    QCOMPARE(first->currentIndex(), 2);
    QTest::keyClick(first, Qt::Key_Up);
    QTest::keyClick(first, Qt::Key_Up);
    QCOMPARE(first->currentIndex(), 0);
    QCOMPARE(Focused(), first);
    QTest::keyClick(first, Qt::Key_Down);
    QCOMPARE(first->currentIndex(), 1);
    QCOMPARE(Focused(), first);
    // Tab goes on to the next question, not back to the first.
    PressTab();
    QCOMPARE(Focused(), Form1->QuestRows[1].Combo);
    // Only the first answer has moved, from 2 to 1; the other two stand as they did at the start.
    QCOMPARE(ChosenIndexes(), QList<int>({1, 1, 2}));
}

void TestKeyboard::pickInTheOpenListKeepsTheFocus()
{
    start(QStringLiteral("lists/three.txt"));
    PlainCombo* second = Form1->QuestRows[1].Combo;
    TabTo(second);
    // Alt+Down opens the list. From then on the keys are sent to the list's view, which is a popup
    // of its own; Up moves from item 1 to item 0 and Return takes it.
    QTest::keyClick(second, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(second->view()->isVisible());
    QTest::keyClick(second->view(), Qt::Key_Up);
    QTest::keyClick(second->view(), Qt::Key_Return);
    QTRY_VERIFY(!second->view()->isVisible());
    QCOMPARE(second->currentIndex(), 0);
    // Waited for, since the focus may come back to the list only after the popup has closed and
    // further events have run.
    QTRY_COMPARE(Focused(), second);
    PressTab();
    QCOMPARE(Focused(), Form1->QuestRows[2].Combo);
}

// The counterpart of pickInTheOpenListKeepsTheFocus: the same answer taken with the mouse leaves
// the focus on the window itself.
void TestKeyboard::mousePickStillTakesTheFocusAway()
{
    start(QStringLiteral("lists/three.txt"));
    PlainCombo* second = Form1->QuestRows[1].Combo;
    QTest::mouseClick(second, Qt::LeftButton);
    QTRY_VERIFY(second->view()->isVisible());
    QAbstractItemView* view = second->view();
    // visualRect() counts from the corner of the viewport, which is why the click below is sent to
    // the viewport and not to the view.
    const QPoint item = view->visualRect(view->model()->index(0, 0)).center();
    // The list ignores a release that comes right after it opened; click until it takes one.
    QTRY_VERIFY([&] {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item);
        // Each try makes one click and reports whether the list has closed, so the clicking stops
        // with the first click that is taken.
        return !view->isVisible();
    }());
    QCOMPARE(second->currentIndex(), 0);
    QTRY_COMPARE(Focused(), Form1);
}

void TestKeyboard::rebuildKeepsTheKeyboardPlace_data()
{
    QTest::addColumn<bool>("newPicture");
    QTest::newRow("the same files") << false;
    QTest::newRow("another plate picture") << true;
}

void TestKeyboard::rebuildKeepsTheKeyboardPlace()
{
    QFETCH(bool, newPicture);
    start(QStringLiteral("lists/three.txt"));
    TabTo(Form1->QuestRows[1].Combo);
    // Takes the second answer from 1 to 0, so that a rebuilt page showing the starting answers
    // again would be noticed below.
    QTest::keyClick(Focused(), Qt::Key_Up);
    if (newPicture) {
        QImage other(124, 40, QImage::Format_ARGB32);
        other.fill(Qt::darkGreen);
        QVERIFY(other.save(TestFile(QStringLiteral("button.png")), "PNG"));
    }
    // The patient comes back from the About window: the page is built anew when a file it was
    // made from has changed, and stands as it is otherwise.
    const QPointer<PlainCombo> before = Form1->QuestRows[1].Combo;
    ProgramWorld::activate();
    QCOMPARE(before.isNull(), newPicture);
    // The list is fetched from the form again, since after a rebuild it is another object than the
    // one the focus was on before.
    QCOMPARE(Focused(), Form1->QuestRows[1].Combo);
    QCOMPARE(ChosenIndexes(), QList<int>({2, 0, 2}));
    PressTab();
    QCOMPARE(Focused(), Form1->QuestRows[2].Combo);
}

void TestKeyboard::platePressedByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // The keypad's Enter has a key code of its own and arrives with the keypad modifier, so a
    // plate that knows only Key_Return would miss it.
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

// There and back with the same key. The plate takes the patient to page 1 with the focus in Notes;
// TabTo then also shows that Tab leads out of that box to the way back.
void TestKeyboard::platePressedByKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    start(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    TabTo(Form1->RecommendImage);
    QTest::keyClick(Form1->RecommendImage, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    QVERIFY(Form1->Label5->isHidden());
    QCOMPARE(Focused(), Form1->Notes);
    TabTo(Form1->BackImage);
    QTest::keyClick(Form1->BackImage, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Form1->PageControl1->activePageIndex(), 0);
    QVERIFY(Form1->Label5->isVisible());
    QVERIFY(world_->boxes.errors.isEmpty());
}

// The mouse changes the pages just as the keys do in platePressedByKey, but the focus stays on the
// window both times: with Qt::TabFocus a widget does not take the focus from a click.
void TestKeyboard::clickLeavesTheFocusWhereItWas()
{
    start(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    QCOMPARE(Form1->RecommendImage->focusPolicy(), Qt::TabFocus);
    QTest::mouseClick(Form1->RecommendImage, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    QCOMPARE(Focused(), Form1);
    QTest::mouseClick(Form1->BackImage, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(Form1->PageControl1->activePageIndex(), 0);
    QCOMPARE(Focused(), Form1);
}

void TestKeyboard::backKeysKeepTheAnswers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
}

void TestKeyboard::backKeysKeepTheAnswers()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    start(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    Choose({0, 0});
    // On the question page the keys lead nowhere.
    TabTo(Form1->QuestRows[1].Combo);
    // Sent to a list that has the focus: the key may neither turn the page nor change the answer,
    // although a plain arrow key would browse the list.
    QTest::keyClick(Focused(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Form1->PageControl1->activePageIndex(), 0);
    QCOMPARE(ChosenIndexes(), QList<int>({0, 0}));

    TabTo(Form1->RecommendImage);
    QTest::keyClick(Form1->RecommendImage, Qt::Key_Return);
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    // Scrolled away from the top beforehand, so that the position 0 checked below comes from the
    // way back.
    Form1->ScrollBox1->setVertPosition(40);
    QTest::keyClick(Focused(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Form1->PageControl1->activePageIndex(), 0);
    QVERIFY(Form1->Label5->isVisible());
    QCOMPARE(Form1->ScrollBox1->vertPosition(), 0);
    QCOMPARE(ChosenIndexes(), QList<int>({0, 0}));
    // The patient is at the first question, where the page shows.
    QCOMPARE(Focused(), Form1->QuestRows[0].Combo);
    QVERIFY(world_->boxes.errors.isEmpty());
}

// Two rounds through the results page. By mouse, Notes gets the focus but no keyboard selection,
// hence no caret; by Tab and Space, it gets both, with a caret at least 2 pixels wide that starts
// in the first paragraph and moves on with Down.
void TestKeyboard::caretShowsOnlyForTheKeyboard()
{
    start(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    Memo* notes = Form1->Notes;
    QTest::mouseClick(Form1->RecommendImage, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(Focused(), notes);
    QVERIFY(!(notes->textInteractionFlags() & Qt::TextSelectableByKeyboard));
    QTest::mouseClick(Form1->BackImage, Qt::LeftButton, {}, QPoint(3, 3));

    TabTo(Form1->RecommendImage);
    QTest::keyClick(Form1->RecommendImage, Qt::Key_Space);
    QCOMPARE(Focused(), notes);
    QVERIFY(notes->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QVERIFY(notes->cursorWidth() >= 2);
    QCOMPARE(notes->textCursor().blockNumber(), 0);
    QTest::keyClick(notes, Qt::Key_Down);
    QCOMPARE(notes->textCursor().blockNumber(), 1);
    // The focus ring stands just around the box, clear of its letters.
    const auto* ring = Form1->findChild<QFocusFrame*>();
    QVERIFY(ring && ring->isVisible());
    // Both rectangles are expressed in the form's coordinates, because the ring need not have the
    // same parent as the box it surrounds.
    const QRect box(notes->mapTo(Form1, QPoint(0, 0)), notes->size());
    // One pixel of gap plus the ring itself on each side, so the frame is wider and higher than
    // the box by twice this width.
    const int width = 1 + FocusRingWidth;
    QCOMPARE(QRect(ring->mapTo(Form1, QPoint(0, 0)), ring->size()),
             box.adjusted(-width, -width, width, width));
}

void TestKeyboard::focusRingStandsOutFromThePlate()
{
    start(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    TabTo(Form1->RecommendImage);
    const QImage marked = Form1->grab().toImage();
    // The focus stays on the plate and only the keyboard mode is switched off. The two pictures
    // therefore differ by the mark alone, and each pixel of one can be compared with the same
    // pixel of the other.
    SetKeyboardInUse(false);
    const QImage plain = Form1->grab().toImage();
    QCOMPARE(Focused(), Form1->RecommendImage);

    // On every edge of the plate, at least 2 pixels deep, the mark differs from what the plate
    // shows there by a contrast of 3 or more.
    const QRect plate(Form1->RecommendImage->mapTo(Form1, QPoint(0, 0)),
                      Form1->RecommendImage->size());
    const QPoint middle = plate.center();
    // A pixel in the middle of one edge and the step that leads from it into the plate.
    struct Edge {
        QPoint first;
        QPoint inwards;
    };
    // QRect's bottom() and right() are the last pixels inside the rectangle, so all four starting
    // points lie on the plate and depth 1 is one pixel further in.
    const Edge edges[] = {{{middle.x(), plate.top()}, {0, 1}},
                          {{middle.x(), plate.bottom()}, {0, -1}},
                          {{plate.left(), middle.y()}, {1, 0}},
                          {{plate.right(), middle.y()}, {-1, 0}}};
    for (const Edge& edge : edges) {
        for (int depth = 0; depth < 2; ++depth) {
            const QPoint at = edge.first + edge.inwards * depth;
            const double contrast = Contrast(marked.pixelColor(at), plain.pixelColor(at));
            QVERIFY2(
                contrast >= 3,
                qPrintable(QStringLiteral("%1 at (%2, %3)").arg(contrast).arg(at.x()).arg(at.y())));
        }
    }
}

void TestKeyboard::mouseUserSeesNoRing()
{
    start(QStringLiteral("lists/three.txt"));
    const QImage before = Form1->grab().toImage();
    // A list clicked open and closed again keeps the focus, as the design's lists do.
    PlainCombo* first = Form1->QuestRows[0].Combo;
    QTest::mouseClick(first, Qt::LeftButton);
    QTRY_VERIFY(first->view()->isVisible());
    // Closes the list without picking anything, since a pick by mouse would move the focus to the
    // window.
    first->hidePopup();
    QTRY_VERIFY(!first->view()->isVisible());
    QVERIFY(!KeyboardInUse());
    const QImage after = Form1->grab().toImage();
    // Two places where a ring would show: the pixel diagonally outside the top left corner, and
    // the middle of the top edge. The second falls on the top row of the list for an odd height
    // and one pixel above it for an even one.
    const QRect list(first->mapTo(Form1, QPoint(0, 0)), first->size());
    for (const QPoint& at :
         {list.topLeft() - QPoint(1, 1), list.center() - QPoint(0, list.height() / 2)})
        QCOMPARE(after.pixelColor(at), before.pixelColor(at));
}

void TestKeyboard::menusByF10_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<QString>("first");
    QTest::newRow("user") << Edition::User << "N2";
    QTest::newRow("administrator") << Edition::Administrator << "dFl1";
}

// The program is started here without start(), which takes no edition. F10 has to do two things:
// make the first menu of the bar the active one and open it. Which menu is first depends on the
// edition.
void TestKeyboard::menusByF10()
{
    QFETCH(Edition, edition);
    QFETCH(QString, first);
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->start(edition);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QMenu* menu = Form1->findChild<QMenu*>(first);
    QTest::keyClick(Form1, Qt::Key_F10);
    QCOMPARE(Form1->MainMenu1->activeAction(), menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

void TestKeyboard::menuAccelerators_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("letter");
    QTest::newRow("Администратор") << "dFl1"
                                   << "Администратор"
                                   << "А";
    QTest::newRow("Редактирование блоков") << "N1"
                                           << "Редактирование блоков"
                                           << "Р";
    QTest::newRow("Программа") << "N2"
                               << "Программа"
                               << "П";
    QTest::newRow("Перезагрузить") << "N3"
                                   << "Перезагрузить"
                                   << "П";
    QTest::newRow("О программе") << "N4"
                                 << "О программе"
                                 << "О";
}

void TestKeyboard::menuAccelerators()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    QFETCH(QString, letter);
    world_->seed(QStringLiteral("lists/three.txt"));
    world_->start(Edition::Administrator);
    QAction* found = Form1->findChild<QAction*>(action);
    QVERIFY(found);
    // A copy, because remove() changes the string in place and the mark is still needed for the
    // mnemonic below.
    QString text = found->text();
    QCOMPARE(text.remove(QLatin1Char('&')), caption);
    QCOMPARE(QKeySequence::mnemonic(found->text()),
             QKeySequence(QKeySequence(QStringLiteral("Alt+") + letter)));
    // The letters are underlined only while the keyboard is in use.
    QStyle* style = Form1->MainMenu1->style();
    QCOMPARE(style->styleHint(QStyle::SH_UnderlineShortcut, nullptr, Form1->MainMenu1), 0);
    // Alt alone is enough to bring the underlines: the style's hint goes from 0 to 1 with no menu
    // opened.
    QTest::keyClick(Form1, Qt::Key_Alt);
    QCOMPARE(style->styleHint(QStyle::SH_UnderlineShortcut, nullptr, Form1->MainMenu1), 1);
}

void TestKeyboard::aboutOpensAndClosesByKeys()
{
    start(QStringLiteral("lists/three.txt"));
    QFile::copy(QStringLiteral(SYMPTRA_FIXTURES "/about/six.txt"),
                TestFile(QStringLiteral("about.txt")));
    TabTo(Form1->QuestRows[2].Combo);
    // Alt+П opens "Программа", О chooses "О программе".
    QTest::sendKeyEvent(QTest::Click, Form1, Qt::Key(u'П'), QStringLiteral("п"), Qt::AltModifier);
    QTRY_VERIFY(Form1->N2->isVisible());
    QTest::sendKeyEvent(QTest::Click, Form1->N2, Qt::Key(u'О'), QStringLiteral("о"),
                        Qt::NoModifier);
    QTRY_VERIFY(Form3->isVisible());
    QTRY_VERIFY(Form3->isActiveWindow());
    // The window may be active with none of its controls focused; Esc is then sent to the window
    // itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Form3,
                    Qt::Key_Escape);
    QVERIFY(Form3->isHidden());
    // Back in the main window, rebuilt, the patient is where they were.
    QTRY_VERIFY(Form1->isActiveWindow());
    QTRY_COMPARE(Focused(), Form1->QuestRows[2].Combo);
    QVERIFY(world_->boxes.errors.isEmpty());
}

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"

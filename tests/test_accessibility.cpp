// What screen readers find in the windows, read through Qt's accessibility interface as they read
// it: the roles, names, descriptions and relations of the question page, the results page, the
// About window and the editor's condition rows, every one reachable from its window.

#include "editortesttools.h"
#include "mainwindowtesttools.h"

#include "Unit3.h"
#include "kit/memo.h"
#include "kit/pagecontrol.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <memory>

namespace {

// Qt keeps one interface per object and returns it again on later calls, so the interfaces in this
// file can be compared by pointer.
QAccessibleInterface* Of(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Every interface under root, as a screen reader walks the tree.
QList<QAccessibleInterface*> Tree(QAccessibleInterface* root)
{
    // The walk is depth first: a child is followed at once by its own subtree. The root itself is
    // not in the list.
    QList<QAccessibleInterface*> all;
    for (int i = 0; i < root->childCount(); ++i) {
        // An index below childCount() may still give null, and the recursion below would
        // dereference it.
        QAccessibleInterface* child = root->child(i);
        if (!child)
            continue;
        all.append(child);
        all.append(Tree(child));
    }
    return all;
}

QList<QAccessibleInterface*> Related(QAccessibleInterface* iface, QAccessible::Relation relation)
{
    QList<QAccessibleInterface*> related;
    // Qt gives pairs of interface and relation flags; the relation is already fixed by the
    // argument, so the interface alone is kept.
    for (const auto& [other, kind] : iface->relations(relation))
        related.append(other);
    return related;
}

// Asking the interface rather than the widget also counts the names Qt derives by itself, such as
// a window's title.
QString Name(QAccessibleInterface* iface)
{
    return iface->text(QAccessible::Name);
}

// The one interface under root with this role and name.
QAccessibleInterface* Find(QAccessibleInterface* root, QAccessible::Role role, const QString& name)
{
    // Stays null when nothing matches, which the callers turn into a failure with QVERIFY. On a
    // second match a warning is printed and the later one in tree order is returned.
    QAccessibleInterface* found = nullptr;
    for (QAccessibleInterface* iface : Tree(root)) {
        if (iface->role() == role && Name(iface) == name) {
            if (found)
                qWarning("more than one %d named %s", int(role), qPrintable(name));
            found = iface;
        }
    }
    return found;
}

// A list with a label to its question: the label names it and is tied to it both ways.
void VerifyLabelledList(QAccessibleInterface* window, QWidget* list, QWidget* label,
                        const QString& question, const QString& description)
{
    QAccessibleInterface* listIface = Of(list);
    QAccessibleInterface* labelIface = Of(label);
    const QList<QAccessibleInterface*> tree = Tree(window);
    // Of() gives an interface for a widget even when no walk from the window leads to it, so being
    // reachable is checked separately. The message names the question, because the same checks run
    // for several rows.
    QVERIFY2(tree.contains(listIface), qPrintable(question));
    QVERIFY2(tree.contains(labelIface), qPrintable(question));
    QCOMPARE(listIface->role(), QAccessible::ComboBox);
    QCOMPARE(labelIface->role(), QAccessible::StaticText);
    QCOMPARE(Name(labelIface), question);
    // Whole lists are compared, so a second label on the list, or a label tied to two lists, fails
    // as well as a missing tie.
    QCOMPARE(Related(listIface, QAccessible::Label), QList<QAccessibleInterface*>{labelIface});
    QCOMPARE(Related(labelIface, QAccessible::Labelled), QList<QAccessibleInterface*>{listIface});
    // Read from the widget itself: the name has to be set on the list and not merely follow from
    // its label.
    QCOMPARE(list->accessibleName(), question);
    QCOMPARE(listIface->text(QAccessible::Description), description);
}

} // namespace

// Each test puts questionnaire files in place, starts the program, and then looks at the global
// forms through their accessibility interfaces. Some tests act through the same interfaces or
// through keys, and the editor is reached by the main window's N1 command. The order seed, start,
// inspect matters, since the rows compared are those the program built from the seeded files.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitGuiTestCase(); }
    void init();
    void cleanup();

    void questionPage_data();
    void questionPage();
    void recommendButtonPresses();
    void resultsPage();
    void resultsReadLineByLine();
    void aboutWindow();
    void editorNamesItsFields();
    void editorConditionRows();

private:
    // Qt Test uses one object of this class for all its tests, so the world is held by pointer and
    // replaced around each of them.
    std::unique_ptr<ProgramWorld> world_;
};

// Called before each test and, in a test with data, before each row, so no row sees the files or
// windows of another.
void TestAccessibility::init()
{
    world_ = std::make_unique<ProgramWorld>();
}

void TestAccessibility::cleanup()
{
    // The world has to be gone before the check, which looks for windows that outlived it.
    world_.reset();
    VerifyNoWindowLeft();
}

void TestAccessibility::questionPage_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("questions");
    QTest::newRow("three questions")
        << "lists/three.txt"
        << QStringList{"Есть ли у вас кашель?", "Болит ли у вас горло?", "Сколько вам лет?"};
    // One question whose text is empty still makes a row and a label with an empty name, unlike
    // the next case, which has no rows.
    QTest::newRow("an empty question") << "lists/emptytext.txt" << QStringList{""};
    QTest::newRow("no questions") << "lists/none.txt" << QStringList{};
}

void TestAccessibility::questionPage()
{
    QFETCH(QString, list);
    QFETCH(QStringList, questions);
    world_->seed(list);
    world_->start();
    QAccessibleInterface* window = Of(Form1);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(Name(window), QStringLiteral("Опросник"));

    // The two labels of the top band are read as what they show.
    QVERIFY(Find(window, QAccessible::StaticText, QStringLiteral("Данные пациента")));
    QVERIFY(Find(window, QAccessible::StaticText, QStringLiteral("Symptra V1.1")));

    // Compared before the loop, which uses the expected count to index QuestRows.
    QCOMPARE(static_cast<qsizetype>(Form1->QuestRows.size()), questions.size());
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // With the three questions of the first case, the row at i = 0 must be described as
        // "Вопрос 1 из 3".
        VerifyLabelledList(window, Form1->QuestRows[i].Combo, Form1->QuestRows[i].Label,
                           questions[i],
                           QStringLiteral("Вопрос %1 из %2").arg(i + 1).arg(questions.size()));
        // The list's value is its answer.
        QCOMPARE(Of(Form1->QuestRows[i].Combo)->text(QAccessible::Value),
                 Form1->QuestRows[i].Combo->currentText());
    }

    QAccessibleInterface* button =
        Find(window, QAccessible::Button, QStringLiteral("Рекомендации"));
    QVERIFY(button);
    // Ties the name found in the tree to the image that acts as the button, so another button of
    // that name would not do.
    QCOMPARE(button->object(), Form1->RecommendImage);
    QVERIFY(button->state().focusable);
    // An interface without actions returns null here, so this comes before the call through it.
    QVERIFY(button->actionInterface());
    QVERIFY(button->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestAccessibility::recommendButtonPresses()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start();
    // The press goes through the accessibility interface alone, with no mouse or key event, as
    // assistive software would send it.
    Of(Form1->RecommendImage)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // Retried for a while, because the page may change only after the event loop has run.
    QTRY_COMPARE(Form1->PageControl1->activePageIndex(), 1);
    Of(Form1->BackImage)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(Form1->PageControl1->activePageIndex(), 0);
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestAccessibility::resultsPage()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start();
    // Called directly, with the image as the sender, so that this test does not depend on how the
    // press is delivered.
    Form1->CheckAnswer(Form1->RecommendImage);
    QAccessibleInterface* window = Of(Form1);
    QAccessibleInterface* notes = Of(Form1->Notes);
    QVERIFY(Tree(window).contains(notes));
    QCOMPARE(notes->role(), QAccessible::EditableText);
    // The same name as the button of the question page; the role is what tells the two apart.
    QCOMPARE(Name(notes), QStringLiteral("Рекомендации"));
    // The role stays EditableText for a memo that cannot be edited, so only this state tells a
    // reader that typing has no effect.
    QVERIFY(notes->state().readOnly);
    QVERIFY(notes->state().focusable);
    QAccessibleTextInterface* text = notes->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), Form1->Notes->toPlainText());
    // Two empty texts would pass the comparison above, so there must be something to read.
    QVERIFY(text->characterCount() > 0);

    QAccessibleInterface* back = Find(window, QAccessible::Button, QStringLiteral("Назад"));
    QVERIFY(back);
    QCOMPARE(back->object(), Form1->BackImage);
    QVERIFY(back->state().focusable);
}

void TestAccessibility::resultsReadLineByLine()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start();
    // Focus and key presses depend on the window being active.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Choose({0, 1});
    // The keyboard way: Tab to the plate, Enter; the reading starts at the first recommendation.
    Form1->RecommendImage->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->RecommendImage, Qt::Key_Return);
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
    // The Down keys below are sent to the memo, and its cursor is where a reader begins.
    QVERIFY(Form1->Notes->hasFocus());
    QAccessibleTextInterface* text = Of(Form1->Notes)->textInterface();
    const QStringList lines = Form1->Notes->lines();
    // A fixed count keeps the loop from passing over an empty page.
    QCOMPARE(lines.size(), 6);
    for (int i = 0; i < lines.size(); ++i) {
        int start = 0;
        int end = 0;
        const QString line =
            text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
        // Trimmed on both sides, so line ends and outer spaces do not count.
        QCOMPARE(line.trimmed(), lines[i].trimmed());
        QTest::keyClick(Form1->Notes, Qt::Key_Down);
    }
}

void TestAccessibility::aboutWindow()
{
    world_->seed(QStringLiteral("lists/three.txt"));
    QFile::copy(QStringLiteral(SYMPTRA_FIXTURES "/about/six.txt"),
                TestFile(QStringLiteral("about.txt")));
    world_->start();
    // trigger() returns with the window on screen, so the steps below can run while it is open.
    Form1->N4->trigger();
    QVERIFY(Form3->isVisible());
    QAccessibleInterface* dialog = Of(Form3);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(Name(dialog), QStringLiteral("О программе"));
    // Every heading and every value, in the order they are read.
    const QStringList texts{
        "Опросник «Симптра»", "version 1.1.2", "основано на МР#9 МЗ РФ",  "автор проекта:",
        "Иван Петров",        "разработчик:",  "Мария Сидорова",          "правообладатель:",
        "ООО «Симптра»",      "инструкции:",   "Ответьте на все вопросы."};
    // Each text must be the exact name of a static text in the dialog; on failure the message is
    // the text that was not found.
    for (const QString& shown : texts)
        QVERIFY2(Find(dialog, QAccessible::StaticText, shown), qPrintable(shown));

    QTest::keyClick(Form3, Qt::Key_Escape);
    QVERIFY(Form3->isHidden());
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestAccessibility::editorNamesItsFields()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start(Edition::Administrator);
    Form1->N1->trigger();
    QAccessibleInterface* editor = Of(Form2);
    const QList<QAccessibleInterface*> tree = Tree(editor);
    // Each pair is a widget's object name and the name a reader must hear for it. No page is
    // chosen first, so the fields have to be in the tree whichever page is showing.
    const std::pair<const char*, QString> fields[] = {
        {"ViewText", QStringLiteral("Вопрос и ответы")},
        {"ViewText1", QStringLiteral("Текст рекомендации")},
        {"Edit1", QStringLiteral("Первый вопрос, номер")},
        {"Edit2", QStringLiteral("Второй вопрос, номер")}};
    for (const auto& [name, expected] : fields) {
        QAccessibleInterface* field = Of(Control<QWidget>(name));
        QVERIFY2(tree.contains(field), name);
        QCOMPARE(Name(field), expected);
    }
    // The editor is closed by the test itself, before cleanup() takes the world down and looks for
    // windows left open.
    Form2->close();
}

void TestAccessibility::editorConditionRows()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start(Edition::Administrator);
    Form1->N1->trigger();
    Control<QAction>("N2")->trigger();
    Pick(TextsList(), 1);
    const QStringList questions{"Есть ли у вас кашель?", "Какая у вас температура?"};
    // One row for each question of the list; the count also guards the indexing below.
    QCOMPARE(static_cast<qsizetype>(CondRows.size()), questions.size());
    QAccessibleInterface* editor = Of(Form2);
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const QString place = QStringLiteral("вопрос %1 из 2").arg(i + 1);
        // For i = 0 the answer list must be described as "Ответ, вопрос 1 из 2".
        VerifyLabelledList(editor, CondRows[i].Answer, CondRows[i].Label, questions[i],
                           QStringLiteral("Ответ, ") + place);
        // The mode list has no label of its own; its description says whose condition it is.
        QAccessibleInterface* mode = Of(CondRows[i].Mode);
        QVERIFY(Tree(editor).contains(mode));
        // The question is the name of both lists in a row, so the descriptions have to tell the
        // answer from the mode. For the first row the mode reads "Условие (Не важно, И, Или),
        // вопрос 1 из 2: Есть ли у вас кашель?".
        QCOMPARE(CondRows[i].Mode->accessibleName(), questions[i]);
        QCOMPARE(mode->text(QAccessible::Description),
                 QStringLiteral("Условие (Не важно, И, Или), ") + place + QStringLiteral(": ") +
                     questions[i]);
    }
    Form2->close();
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"

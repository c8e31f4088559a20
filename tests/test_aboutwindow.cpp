// The About window: the six lines of about.txt under their headings, the column stacked from the
// labels' heights, the edition's labels, and what a missing file leaves.

#include "Unit3.h"
#include "guitesttools.h"
#include "kit/autolabel.h"
#include "kit/picture.h"
#include "kit/scrollbox.h"
#include "programstate.h"

#include <QFile>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpontaneKeyEvent>

#include <memory>

namespace {

// The macro has to be a plain string literal: it is joined with "/about/" while compiling, before
// QStringLiteral sees the result.
QString Fixture(const QString& name)
{
    return QStringLiteral(SYMPTRA_FIXTURES "/about/") + name;
}

// Puts a fixture in the working directory as about.txt.
void UseAbout(const QString& fixture)
{
    // QFile::copy refuses to overwrite, so the about.txt of an earlier call has to go first. The
    // result is ignored because on the first call there may be nothing to remove.
    QFile::remove(TestFile(QStringLiteral("about.txt")));
    // On failure QVERIFY marks the test failed but returns from this helper only; the calling test
    // runs on.
    QVERIFY(QFile::copy(Fixture(fixture), TestFile(QStringLiteral("about.txt"))));
}

// Gives the first row below the widget, one more than QRect::bottom(): a label at 10 that is 23
// high gives 33. The gaps in checkColumn can therefore be added to it directly.
int Bottom(const QWidget* widget)
{
    return widget->y() + widget->height();
}

// The height one line of text takes in a label of that font.
int OneLineHeight(const QFont& font)
{
    // A single letter can't wrap, and the height is read right after setFont, so this relies on
    // the label resizing itself as soon as its font changes.
    AutoLabel probe(nullptr, QStringLiteral("Ж"));
    probe.setFont(font);
    return probe.height();
}

// The width a caption takes when it is shown as the given text, accelerator marks aside.
int ShownWidth(const QFont& font, const QString& shown)
{
    // The rectangle is far wider than any caption here, so it sets no limit. Without
    // Qt::TextShowMnemonic among the flags an "&" is measured as an ordinary character, which is
    // why callers pass the text with its marks already resolved.
    const QFontMetrics metrics(font);
    return metrics
        .boundingRect(QRect(0, 0, 100000, 1000),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, shown)
        .width();
}

// Listed from top to bottom, headings at even indexes and their values at odd ones.
// wrappedValuePushesColumnDown counts on this order: everything from index 2 on lies below Label1.
QList<int> ColumnTops(const TForm3& form)
{
    return {form.author->y(),       form.Label1->y(), form.developer->y(),    form.Label2->y(),
            form.RightsHolder->y(), form.Label3->y(), form.instructions->y(), form.Label4->y()};
}

// Follows the order of the lines in about.txt, so a result can be compared directly with the
// expected lines.
QStringList Values(const TForm3& form)
{
    return {form.Title->caption(),  form.vesion->caption(), form.Label1->caption(),
            form.Label2->caption(), form.Label3->caption(), form.Label4->caption()};
}

} // namespace

// QtTest runs init and cleanup around each test and each data row, and a slot ending in _data
// fills the table for its namesake. Tests make their own forms and put a fixture in place before
// showing them, because about.txt is read at showing, not at construction. The forms are locals of
// the tests, so they are gone before cleanup destroys their owner; a form that outlived it would
// be deleted twice, by its parent and by its unique_ptr.
class TestAboutWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void describesWindow();
    void pictureIsSharpOnDenseScreens_data();
    void pictureIsSharpOnDenseScreens();
    void editionLabels_data();
    void editionLabels();
    void fillsAndStacksColumn_data();
    void fillsAndStacksColumn();
    void oneLineColumnHasTheDesignPlaces();
    void shortFileKeepsOneLinePlaces();
    void wrappedValuePushesColumnDown();
    void acceleratorMarks();
    void missingFileKeepsPreviousTexts_data();
    void missingFileKeepsPreviousTexts();
    void readsOnlyWhenShownFromHidden();
    void centresOnlyAtFirstShowing();

private:
    std::unique_ptr<TForm3> makeForm(Edition edition = Edition::User);
    void checkColumn(const TForm3& form);

    // Declared before owner_ so that it is also destroyed after it, the same order cleanup uses.
    std::unique_ptr<GuiTestWorld> world_;
    std::unique_ptr<QWidget> owner_;
};

void TestAboutWindow::initTestCase()
{
    InitGuiTestCase();
}

void TestAboutWindow::init()
{
    world_ = std::make_unique<GuiTestWorld>();
    owner_ = std::make_unique<QWidget>();
}

void TestAboutWindow::cleanup()
{
    // Reverse order of init: the owner widget goes while the world it was made in still exists,
    // and the check for leftover windows comes last, when both are gone.
    owner_.reset();
    world_.reset();
    VerifyNoWindowLeft();
}

// The form comes back hidden and has not read about.txt yet, so a fixture may be put in place
// before or after this call, as long as it is there before show().
std::unique_ptr<TForm3> TestAboutWindow::makeForm(Edition edition)
{
    return std::make_unique<TForm3>(edition, owner_.get(), TestQuestionnaireFolder());
}

// The stacking rules: the first value 10 below its heading, every other value 5 below its
// heading, every heading 20 below the value above; values fixed to the box width minus 25.
void TestAboutWindow::checkColumn(const TForm3& form)
{
    // Each QCOMPARE returns from this function only, so a test that goes on after calling it must
    // look at QTest::currentTestFailed() itself.
    QCOMPARE(form.author->y(), 0);
    QCOMPARE(form.Label1->y(), Bottom(form.author) + 10);
    QCOMPARE(form.developer->y(), Bottom(form.Label1) + 20);
    QCOMPARE(form.Label2->y(), Bottom(form.developer) + 5);
    QCOMPARE(form.RightsHolder->y(), Bottom(form.Label2) + 20);
    QCOMPARE(form.Label3->y(), Bottom(form.RightsHolder) + 5);
    QCOMPARE(form.instructions->y(), Bottom(form.Label3) + 20);
    QCOMPARE(form.Label4->y(), Bottom(form.instructions) + 5);
    for (const AutoLabel* value : {form.Label1, form.Label2, form.Label3, form.Label4}) {
        QCOMPARE(value->x(), 8);
        // With the box 610 wide this is 585. As the width is fixed, a longer text can only make
        // the label higher, and that height is what the rows below are stacked from.
        QCOMPARE(value->width(), form.ScrollBox1->width() - 25);
    }
    for (const AutoLabel* heading :
         {form.author, form.developer, form.RightsHolder, form.instructions})
        QCOMPARE(heading->x(), 8);
    // The box scrolls exactly as far as the column reaches below it.
    QCOMPARE(form.ScrollBox1->verticalScrollBar()->maximum(),
             qMax(0, Bottom(form.Label4) - form.ScrollBox1->viewport()->height()));
}

// Looks only at what the constructor sets up; the form is never shown, so no file is read and the
// value labels are still empty.
void TestAboutWindow::describesWindow()
{
    auto form = makeForm();
    QVERIFY(form->isHidden());
    QCOMPARE(form->parentWidget(), owner_.get());
    // A widget with a parent is embedded in it unless it carries a window flag, so this is checked
    // apart from the parent.
    QVERIFY(form->isWindow());
    QCOMPARE(form->windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(form->size(), QSize(610, 360));
    // Equal limits fix the size, even though the maximize button is asked for below.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));

    QCOMPARE(form->Title->pos(), QPoint(80, 14));
    QCOMPARE(form->Title->palette().color(QPalette::WindowText),
             form->palette().color(QPalette::WindowText));
    QCOMPARE(form->Image1->geometry(), QRect(0, 0, 64, 64));
    QVERIFY(form->Image1->hasImage());
    QCOMPARE(form->Image1->image().size(), QSize(64, 64));
    QVERIFY(form->Image1->image().hasAlphaChannel());
    QCOMPARE(form->ScrollBox1->geometry(), QRect(0, 96, 610, 262));
    QCOMPARE(form->ScrollBox1->frameShape(), QFrame::NoFrame);

    // Headings and values in the order the window creates them, values empty.
    const QStringList order = {"author", "developer", "instructions", "Label1",
                               "Label2", "Label3",    "Label4",       "RightsHolder"};
    QStringList created;
    // children() holds every QObject child in creation order, so a layout or any extra child in
    // the content would break the comparison too. Raising or lowering a label would also change
    // the order.
    for (QObject* child : form->ScrollBox1->content()->children())
        created << child->objectName();
    QCOMPARE(created, order);
    QCOMPARE(form->author->caption(), QStringLiteral("автор проекта:"));
    QCOMPARE(form->developer->caption(), QStringLiteral("разработчик:"));
    QCOMPARE(form->RightsHolder->caption(), QStringLiteral("правообладатель:"));
    QCOMPARE(form->instructions->caption(), QStringLiteral("инструкции:"));
    // The first heading is the only one of the eight labels that does not wrap.
    QVERIFY(!form->author->wordWrap());
    for (const AutoLabel* label : {form->developer, form->RightsHolder, form->instructions,
                                   form->Label1, form->Label2, form->Label3, form->Label4})
        QVERIFY(label->wordWrap());
    QVERIFY(form->author->font().bold() && form->author->font().italic());
    QVERIFY(!form->Label1->font().bold() && form->Label1->font().italic());
}

void TestAboutWindow::pictureIsSharpOnDenseScreens_data()
{
    QTest::addColumn<qreal>("density");
    QTest::addColumn<QString>("drawing");
    QTest::newRow("design density") << 1.0 << ":/design/about.png";
    QTest::newRow("twice") << 2.0 << ":/design/about@2x.png";
    QTest::newRow("four times") << 4.0 << ":/design/about@4x.png";
}

// The picture keeps its 64 design pixels and is drawn, pixel for pixel, from the drawing made for
// the screen's density, not blown up from the 64-pixel one.
void TestAboutWindow::pictureIsSharpOnDenseScreens()
{
    QFETCH(qreal, density);
    QFETCH(QString, drawing);
    auto form = makeForm();
    QCOMPARE(form->Image1->size(), QSize(64, 64));
    // Both images need the same pixel format, or rounding in the conversion could make equal
    // drawings differ.
    QImage expected = QImage(drawing).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Qt gives an image read from a name ending in @2x or @4x a pixel ratio of its own. Set to 1,
    // it is a plain grid of device pixels, as the rendered image is made below.
    expected.setDevicePixelRatio(1);
    // The drawing must have 64 × density pixels a side: 64, 128 and 256 for the three rows.
    QCOMPARE(expected.size(), QSize(64, 64) * density);
    QImage shown(expected.size(), QImage::Format_ARGB32_Premultiplied);
    // Has to be set before rendering: at ratio 2 the widget's 64 logical pixels then cover all 128
    // pixels of the image, and the widget sees the density it should choose its drawing for.
    shown.setDevicePixelRatio(density);
    // A new QImage has undefined pixels, and the half-transparent parts of the picture would blend
    // with them.
    shown.fill(Qt::transparent);
    // Empty flags leave out the default window background, which would otherwise show through the
    // transparent parts and change the pixels compared.
    form->Image1->render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
    shown.setDevicePixelRatio(1);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
        }
    }
}

void TestAboutWindow::editionLabels_data()
{
    QTest::addColumn<Edition>("edition");
    QTest::addColumn<int>("versionLeft");
    QTest::addColumn<bool>("hasLabel5");
    // The left edge of the version label depends on the edition, and only the user edition has
    // Label5, standing at the same left edge of 440.
    QTest::newRow("user") << Edition::User << 440 << true;
    QTest::newRow("administrator") << Edition::Administrator << 464 << false;
}

void TestAboutWindow::editionLabels()
{
    QFETCH(Edition, edition);
    QFETCH(int, versionLeft);
    QFETCH(bool, hasLabel5);
    UseAbout(QStringLiteral("six.txt"));
    auto form = makeForm(edition);
    // Created before show(), because the file is read and an error is reported during that call.
    MessageCapture capture;
    form->show();
    QCOMPARE(capture.errors, QStringList());

    QCOMPARE(form->vesion->pos(), QPoint(versionLeft, 20));
    QVERIFY(form->vesion->font().underline());
    QCOMPARE(form->vesion->palette().color(QPalette::WindowText),
             form->palette().color(QPalette::Highlight));
    auto* label5 = form->findChild<AutoLabel*>(QStringLiteral("Label5"));
    QCOMPARE(label5 != nullptr, hasLabel5);
    // For the administrator both sides are null, so code using Label5 has to check the pointer
    // first.
    QCOMPARE(form->Label5, label5);
    if (label5) {
        QCOMPARE(label5->caption(), QStringLiteral("основано на МР#9 МЗ РФ"));
        QCOMPARE(label5->pos(), QPoint(440, 49));
        QVERIFY(label5->font().underline());
        QCOMPARE(label5->palette().color(QPalette::WindowText),
                 form->palette().color(QPalette::Highlight));
    }
}

void TestAboutWindow::fillsAndStacksColumn_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("values");
    const QString title = QStringLiteral("Опросник «Симптра»");
    QTest::newRow("six lines") << "six.txt"
                               << QStringList{title,           "version 1.1.2",
                                              "Иван Петров",   "Мария Сидорова",
                                              "ООО «Симптра»", "Ответьте на все вопросы."};
    QTest::newRow("two lines") << "two.txt" << QStringList{title, "version 2.0", "", "", "", ""};
    // With no version text the label still reads "version ", and empty values in the middle do not
    // move later lines into other labels.
    QTest::newRow("empty lines") << "emptylines.txt"
                                 << QStringList{title, "version ",      "Иван Петров",
                                                "",    "ООО «Симптра»", ""};
    // Expects exactly what the six-line file gives, so a line after the sixth must not reach any
    // label.
    QTest::newRow("seven lines") << "seven.txt"
                                 << QStringList{title,           "version 1.1.2",
                                                "Иван Петров",   "Мария Сидорова",
                                                "ООО «Симптра»", "Ответьте на все вопросы."};
}

void TestAboutWindow::fillsAndStacksColumn()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, values);
    UseAbout(fixture);
    auto form = makeForm();
    MessageCapture capture;
    form->show();
    QCOMPARE(capture.errors, QStringList());
    QVERIFY(form->isVisible());
    QCOMPARE(Values(*form), values);
    checkColumn(*form);
    // A failure inside checkColumn does not end this test by itself.
    if (QTest::currentTestFailed())
        return;
    // Every value, empty or not, is one line high here.
    const int line = OneLineHeight(form->Label1->font());
    for (const AutoLabel* value : {form->Label1, form->Label2, form->Label3, form->Label4})
        QCOMPARE(value->height(), line);
}

// With every value on one line each label is as high as the design's table gives it, and the
// column stands where the design's worked example puts it.
void TestAboutWindow::oneLineColumnHasTheDesignPlaces()
{
    UseAbout(QStringLiteral("six.txt"));
    auto form = makeForm();
    form->show();
    // Fixed pixel numbers, unlike the measured height in fillsAndStacksColumn, so another font or
    // other metrics will break this test while the stacking is still right.
    QCOMPARE(form->Title->height(), 33);
    QCOMPARE(form->vesion->height(), 26);
    QCOMPARE(form->Label5->height(), 15);
    for (const AutoLabel* label :
         {form->author, form->Label1, form->developer, form->Label2, form->RightsHolder,
          form->Label3, form->instructions, form->Label4})
        QCOMPARE(label->height(), 23);
    // With labels 23 high: 0 + 23 + 10 = 33, 33 + 23 + 20 = 76, 76 + 23 + 5 = 104, then 43 and 28
    // in turn up to 246.
    QCOMPARE(ColumnTops(*form), (QList<int>{0, 33, 76, 104, 147, 175, 218, 246}));
}

void TestAboutWindow::shortFileKeepsOneLinePlaces()
{
    UseAbout(QStringLiteral("six.txt"));
    auto full = makeForm();
    full->show();
    // Replacing the file does not touch the first form, which took its texts when it was shown.
    // Both forms stay open, so their columns can be compared directly.
    UseAbout(QStringLiteral("two.txt"));
    auto brief = makeForm();
    brief->show();
    QCOMPARE(ColumnTops(*brief), ColumnTops(*full));
}

void TestAboutWindow::wrappedValuePushesColumnDown()
{
    UseAbout(QStringLiteral("six.txt"));
    auto plain = makeForm();
    plain->show();
    UseAbout(QStringLiteral("wrap.txt"));
    auto wrapped = makeForm();
    MessageCapture capture;
    wrapped->show();
    QCOMPARE(capture.errors, QStringList());
    checkColumn(*wrapped);
    if (QTest::currentTestFailed())
        return;

    const int line = OneLineHeight(wrapped->Label1->font());
    // The growth of Label1 alone. If it went from 23 to 69, extra would be 46 and every label
    // below it would have to stand 46 lower.
    const int extra = wrapped->Label1->height() - line;
    // Were the fixture's value to fit on one line, extra would be 0 and the shifts compared below
    // would prove nothing.
    QVERIFY2(extra >= line, "the long value did not wrap");
    QCOMPARE(wrapped->Label1->y(), plain->Label1->y());
    const QList<int> before = ColumnTops(*plain);
    const QList<int> after = ColumnTops(*wrapped);
    // Starts at 2 because the first heading and Label1 stay where they are; Label1 grows
    // downwards.
    for (int i = 2; i < before.size(); ++i)
        QCOMPARE(after[i], before[i] + extra);
    QVERIFY(wrapped->ScrollBox1->verticalScrollBar()->maximum() >
            plain->ScrollBox1->verticalScrollBar()->maximum());
}

void TestAboutWindow::acceleratorMarks()
{
    UseAbout(QStringLiteral("ampersand.txt"));
    auto form = makeForm();
    form->show();
    // The lines go to the labels as they are; the labels show "&&" as "&" and hide a lone "&".
    QCOMPARE(Values(*form), (QStringList{"Симптра && Ко", "version 1.1 &beta", "Иванов & Петров",
                                         "Сидоров && Кузнецов", "ООО «Симптра»", "&"}));
    // The doubled mark has to take the width of one "&", so the label is measured by what it shows
    // and not by its caption.
    QCOMPARE(form->Title->width(), ShownWidth(form->Title->font(), QStringLiteral("Симптра & Ко")));
    QCOMPARE(form->vesion->width(),
             ShownWidth(form->vesion->font(), QStringLiteral("version 1.1 beta")));
    // A value that is only the mark still takes one line.
    QCOMPARE(form->Label4->height(), OneLineHeight(form->Label4->font()));
}

void TestAboutWindow::missingFileKeepsPreviousTexts_data()
{
    QTest::addColumn<bool>("readBefore");
    QTest::newRow("first showing") << false;
    QTest::newRow("after a reading") << true;
}

void TestAboutWindow::missingFileKeepsPreviousTexts()
{
    QFETCH(bool, readBefore);
    auto form = makeForm();
    if (readBefore) {
        // The wrapping fixture leaves a column unlike both the initial one and the one-line one,
        // so a reset or a fresh stacking after the failed reading would show in the tops.
        UseAbout(QStringLiteral("wrap.txt"));
        form->show();
        // The form has to be hidden first, since only a showing from hidden reads the file again.
        form->hide();
        QVERIFY(QFile::remove(TestFile(QStringLiteral("about.txt"))));
    }
    const QStringList values = Values(*form);
    const QList<int> tops = ColumnTops(*form);

    MessageCapture capture;
    form->show();
    // Exactly one message is expected, and the window opens in spite of it.
    QCOMPARE(capture.errors, QStringList{QStringLiteral("File not found.")});
    QVERIFY(form->isVisible());
    QCOMPARE(Values(*form), values);
    QCOMPARE(ColumnTops(*form), tops);
    if (!readBefore) {
        QCOMPARE(values, (QStringList{"Опросник «Симптра»", "version ", "", "", "", ""}));
        // Stacking would put Label1 at least 10 below a heading of 23, at 33 and not 29. These
        // tops are the ones set at construction, so a failed first reading leaves the column
        // unstacked.
        QCOMPARE(tops, (QList<int>{0, 29, 64, 83, 112, 131, 160, 183}));
    }
}

void TestAboutWindow::readsOnlyWhenShownFromHidden()
{
    UseAbout(QStringLiteral("six.txt"));
    auto form = makeForm();
    MessageCapture capture;
    form->show();
    const QStringList first = Values(*form);

    UseAbout(QStringLiteral("other.txt"));
    // Showing a window that is already visible must not read the file, although its content has
    // changed by now.
    form->show();
    QCOMPARE(Values(*form), first);
    // The window system's own show event, as when the minimized window comes back.
    QShowEvent restored;
    // Marks the event as coming from the window system, which is how the form can tell it from its
    // own showing. The call below goes through QObject because event() is protected in QWidget;
    // being virtual, it still reaches the form.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    // sendEvent would clear the mark, so the event goes straight to the window.
    static_cast<QObject*>(form.get())->event(&restored);
    QCOMPARE(Values(*form), first);

    // Closing must only hide the form: it is used again below and belongs to the unique_ptr, so it
    // must not delete itself on close.
    form->close();
    QVERIFY(form->isHidden());
    form->show();
    QCOMPARE(form->Label4->caption(), QStringLiteral("Другие инструкции"));
    QCOMPARE(form->Title->caption(), QStringLiteral("Другой заголовок"));
    QCOMPARE(capture.errors, QStringList());
}

void TestAboutWindow::centresOnlyAtFirstShowing()
{
    UseAbout(QStringLiteral("six.txt"));
    auto form = makeForm();
    form->show();
    // The whole desktop across all screens, not just the primary one.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize outer = form->frameGeometry().size();
    // On an 800 × 600 desktop at the origin a 610 × 360 frame goes to 400 - 305 = 95 and 300 - 180
    // = 120. On one only 500 wide, 250 - 305 is negative, and qMax keeps the left edge on the
    // desktop. The frame counts in the size, so it is the outer window that is centred.
    QCOMPARE(
        form->frameGeometry().topLeft(),
        QPoint(qMax(desktop.left(), desktop.left() + desktop.width() / 2 - outer.width() / 2),
               qMax(desktop.top(), desktop.top() + desktop.height() / 2 - outer.height() / 2)));

    form->move(desktop.topLeft() + QPoint(7, 9));
    // Read back instead of assumed, as the window system may settle on a slightly different
    // position than the one asked for.
    const QPoint moved = form->pos();
    form->hide();
    form->show();
    QCOMPARE(form->pos(), moved);
}

QTEST_MAIN(TestAboutWindow)
#include "test_aboutwindow.moc"

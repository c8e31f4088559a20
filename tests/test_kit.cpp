// The toolkit layer: the behaviour the windows rely on, checked control by control.

#include "guitesttools.h"
#include "kit/activation.h"
#include "kit/autolabel.h"
#include "kit/cellfont.h"
#include "kit/editcombo.h"
#include "kit/filepath.h"
#include "kit/fonts.h"
#include "kit/memo.h"
#include "kit/messages.h"
#include "kit/pagecontrol.h"
#include "kit/plaincombo.h"
#include "kit/plate.h"
#include "kit/rounding.h"
#include "kit/scrollbox.h"
#include "kit/windowplacement.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPixmapCache>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// A slot named like a test with _data added supplies its rows, and the test runs once for each.
// Widgets live on the stack of their test, while controls made with new belong to the window they
// are given, so nothing has to be deleted by hand.
class TestKit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void pointsBecomePixels_data();
    void pointsBecomePixels();
    void colourNumberHasRedInLowByte();
    void fullStopRule_data();
    void fullStopRule();
    void guardShowsEscapingExceptions();
    void questionSaysYesOnlyWhenYesIsChosen_data();
    void questionSaysYesOnlyWhenYesIsChosen();

    void fontCellsFollowTheDesign_data();
    void fontCellsFollowTheDesign();
    void wrappedLinesStandOneCellApart();
    void memoLinesStandOneCellApart_data();
    void memoLinesStandOneCellApart();

    void cellCopyRefusesBrokenFonts_data();
    void cellCopyRefusesBrokenFonts();

    void filePathKeepsNamesOutsideTheCodePage();

    void labelSizesToOneLine();
    void emptyLabelIsOneLineHigh();
    void wrappedLabelKeepsFixedWidthAndGrows();
    void constraintsKeepHeight();
    void labelRefitsAtAnotherWidth_data();
    void labelRefitsAtAnotherWidth();
    void emptyLabelFollowsItsFont();
    void acceleratorMarkIsNotShown_data();
    void acceleratorMarkIsNotShown();

    void labelIsReadAsItShows_data();
    void labelIsReadAsItShows();
    void labelDrawsItsCaptionAtItsWidthNow();

    void plainComboRaisesSelectOnlyForTheUser();
    void plainComboTellsKeyboardPicks();
    void plainComboHoldsItsItems_data();
    void plainComboHoldsItsItems();
    void plainCombosPaintTheirOwnColours();
    void plainComboPopupTakesTheListsColour();

    void plateIsAPushButton();
    void platePressedWhereItShows_data();
    void platePressedWhereItShows();
    void plateWithoutCaptionIsNoControl();
    void editComboTypingClearsSelection();

    void memoLines_data();
    void memoLines();
    void memoKeepsLoneLineBreaksInsideALine();
    void memoCountsDisplayedLines();
    void memoStartsWholeLines_data();
    void memoStartsWholeLines();

    void activationComesBackFromOwnWindows_data();
    void activationComesBackFromOwnWindows();
    void disabledMainWindowHandsTheFocusOn();

    void pageControlRaisesShowOnlyOnChange();
    void scrollBoxRangeFollowsChildren();

    void laterFrameSizesAndPlacesAgain_data();
    void laterFrameSizesAndPlacesAgain();
};

void TestKit::initTestCase()
{
    InitGuiTestCase();
}

// Runs after each row, when the test's own stack windows are gone; what is found now was left
// behind.
void TestKit::cleanup()
{
    VerifyNoWindowLeft();
}

void TestKit::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("9.5") << 9.5 << 10;
    QTest::newRow("10.5") << 10.5 << 10;
    QTest::newRow("12.5") << 12.5 << 12;
    QTest::newRow("13.5") << 13.5 << 14;
    QTest::newRow("-11.5") << -11.5 << -12;
    QTest::newRow("-10.5") << -10.5 << -10;
    // Sizes scaled by the ratio 1366 to 1792. The decimal point in 1366.0 matters: with two
    // integers the division would give 0.
    QTest::newRow("660.13") << 866 * (1366.0 / 1792) << 660;
    QTest::newRow("9.91") << 13 * (1366.0 / 1792) << 10;
    QTest::newRow("0.4999") << 0.4999 << 0;
}

void TestKit::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(rnd(value), rounded);
}

// The rows fit points * 96 / 72, rounded: 8 points are 10.67 pixels and become 11, 10 points are
// 13.33 and become 13.
void TestKit::pointsBecomePixels_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    QTest::newRow("8 pt") << 8 << 11;
    QTest::newRow("10 pt") << 10 << 13;
    QTest::newRow("11 pt") << 11 << 15;
    QTest::newRow("12 pt") << 12 << 16;
    QTest::newRow("13 pt") << 13 << 17;
}

void TestKit::pointsBecomePixels()
{
    QFETCH(int, points);
    QFETCH(int, pixels);
    QCOMPARE(PointsToPixels(points), pixels);
    // The way back must lose nothing to the rounding: 11 points become 15 pixels, which are 11.25
    // points and have to be read as 11 again.
    QCOMPARE(FontPoints(FontByPoints("Tahoma", points)), points);
}

// Blue is the highest of the three bytes: 15595513 is 237 * 65536 + 247 * 256 + 249, hence red
// 249, green 247, blue 237.
void TestKit::colourNumberHasRedInLowByte()
{
    QCOMPARE(ColorFromNumber(15595513), QColor(249, 247, 237));
    QCOMPARE(ColorFromNumber(3647090), QColor(114, 166, 55));
}

// The rows fit one rule: a full stop is added when the last character's code is above that of the
// full stop itself. Letters, digits and the question mark get one, so "Why?" becomes "Why?."; a
// blank, "!", ")" and "." do not, and an empty message stays empty.
void TestKit::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "File not found"
                            << "File not found.";
    QTest::newRow("digit") << "I/O error 32"
                           << "I/O error 32.";
    QTest::newRow("question mark") << "Why?"
                                   << "Why?.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Готово!"
                                 << "Готово!";
    QTest::newRow("parenthesis") << "(x)"
                                 << "(x)";
    QTest::newRow("blank") << "x "
                           << "x ";
    QTest::newRow("cyrillic") << "Нет файла"
                              << "Нет файла.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestKit::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(WithFullStop(message), shown);
}

void TestKit::guardShowsEscapingExceptions()
{
    // Collects the messages, so that the error can be compared as text.
    MessageCapture capture;
    bool after = false;
    RunGuarded([&] {
        // The exception ends the guarded work but not the test. Its text comes out with a full
        // stop added, by the rule of fullStopRule.
        throw std::runtime_error("Файл повреждён");
        after = true;
    });
    // Work that throws nothing runs to its end and adds no message.
    RunGuarded([&] { after = true; });
    QCOMPARE(capture.errors, QStringList{"Файл повреждён."});
    QVERIFY(after);
}

// The question box as it is shown, answered by the keyboard or a click: "Нет" is the default.
void TestKit::questionSaysYesOnlyWhenYesIsChosen_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter") << "Enter" << false;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("Space on the default") << "Space" << false;
    QTest::newRow("click on Да") << "Да" << true;
    QTest::newRow("click on Нет") << "Нет" << false;
}

void TestKit::questionSaysYesOnlyWhenYesIsChosen()
{
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QStringList buttons;
    QString text;
    // Has to be set before AskYesNo, which does not return while the box is open: the timer fires
    // inside the box's own event loop. The locals captured by reference are still alive then,
    // since this function is waiting for the answer.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without a message box nothing is recorded, and the comparison of the text below fails.
        if (!box)
            return;
        text = box->text();
        // The captions are read before any answer is given, because the answer closes the box.
        for (QAbstractButton* button : box->buttons())
            buttons.append(button->text());
        // Space presses the button that has the focus, so it is sent there; Enter and Esc go to
        // the box and leave the choice of the button to it.
        QWidget* focus = box->focusWidget();
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == QLatin1String("Space") && focus)
            QTest::keyClick(focus, Qt::Key_Space);
        // Clicks only in the rows whose answer is a caption. "Enter", "Esc" and "Space" match no
        // button, so those rows are answered by their key alone.
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == answer)
                button->click();
        }
    });
    QCOMPARE(AskYesNo(QStringLiteral("Сохранить?")), yes);
    QCOMPARE(text, QStringLiteral("Сохранить?"));
    // The order of the buttons depends on the platform's style, so the captions are compared
    // sorted.
    buttons.sort();
    QCOMPARE(buttons, QStringList({"Да", "Нет"}));
}

// One line of a label in each font of the window descriptions is as high as the design's tables
// give it (Tahoma -11 on the window itself; 11 pt for the questions, whose worked example is a
// one-line label 18 high).
void TestKit::fontCellsFollowTheDesign_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("styles");
    QTest::addColumn<int>("cell");
    QTest::newRow("main window Label1, Tahoma -17") << "Tahoma" << -17 << int(Plain) << 21;
    QTest::newRow("main window Label4, Tahoma -13 bold") << "Tahoma" << -13 << int(Bold) << 16;
    QTest::newRow("main window Label5, Tahoma -15 bold") << "Tahoma" << -15 << int(Bold) << 18;
    QTest::newRow("question label, Tahoma 11 pt")
        << "Tahoma" << -PointsToPixels(11) << int(Plain) << 18;
    QTest::newRow("Notes, Tahoma +17") << "Tahoma" << 17 << int(Plain) << 17;
    QTest::newRow("About Title, Calibri -27") << "Calibri" << -27 << int(Plain) << 33;
    QTest::newRow("About vesion, Calibri -21 underlined")
        << "Calibri" << -21 << int(Underline) << 26;
    QTest::newRow("About Label5, Calibri -13 underlined")
        << "Calibri" << -13 << int(Underline) << 15;
    QTest::newRow("About heading, Calibri -19 bold italic")
        << "Calibri" << -19 << int(Bold | Italic) << 23;
    QTest::newRow("About value, Calibri -19 italic") << "Calibri" << -19 << int(Italic) << 23;
}

void TestKit::fontCellsFollowTheDesign()
{
    QFETCH(QString, family);
    QFETCH(int, height);
    QFETCH(int, styles);
    QFETCH(int, cell);
    const QFont font = FontByHeight(family, height, styles);
    QCOMPARE(CellHeight(font), cell);
    // A cell height is asked for as a positive height; a negative one is the character height.
    QCOMPARE(font.pixelSize(), height < 0 ? -height : 14);
    // Declared before the label and so destroyed after it. In the other order the parent would
    // delete a child that lives on the stack.
    QWidget parent;
    AutoLabel label(&parent, "Данные пациента");
    label.setFont(font);
    QCOMPARE(label.height(), cell);
}

void TestKit::wrappedLinesStandOneCellApart()
{
    QWidget parent;
    AutoLabel label(&parent);
    label.setFont(FontByPoints("Tahoma", 11));
    label.setWordWrap(true);
    // The least and the greatest width are the same, which fixes the width. At 70 pixels no two of
    // the three words fit side by side, so the height must be 3 * 18 = 54.
    label.setWidthConstraints(70, 70);
    // One word a line, each line 18 pixels high as in the worked example.
    label.setCaption("сердца лёгких почек");
    QCOMPARE(label.height(), 3 * 18);
}

void TestKit::memoLinesStandOneCellApart_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("cell");
    QTest::newRow("Notes, Tahoma +17") << 17 << 17;
    QTest::newRow("editor memo, Tahoma -13") << -13 << 16;
}

void TestKit::memoLinesStandOneCellApart()
{
    QFETCH(int, height);
    QFETCH(int, cell);
    // Where the box places its lines is known to the box only.
    struct PlacedMemo : Memo {
        using QPlainTextEdit::blockBoundingGeometry;
    };
    QWidget window;
    auto* memo = new PlacedMemo;
    // The window owns the memo from here on and deletes it.
    memo->setParent(&window);
    memo->setBorder(false);
    memo->setFont(FontByHeight("Tahoma", height));
    memo->resize(600, 300);
    // The second line is empty on purpose: it has to take as much room as the lines with text.
    memo->setLines({"первая", "", "третья строка", "четвёртая"});
    window.show();
    // The positions are read only after the window is exposed, when the box has its final size and
    // font.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(memo->displayedLineHeight(), cell);
    QList<qreal> tops;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        tops.append(memo->blockBoundingGeometry(block).top());
    // Four lines give three gaps. The list of tops is longer by the empty paragraph that the box
    // keeps after its last line, and that one is left out.
    for (int i = 1; i < 4; ++i)
        QCOMPARE(tops[i] - tops[i - 1], qreal(cell));
}

// Gives an empty array when the file can't be opened, which the data function below checks before
// it builds its rows.
static QByteArray TahomaFile()
{
    QFile file(QStringLiteral(SYMPTRA_TAHOMA_DIR "/tahoma.ttf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A damaged font file in the font folder is left out, not read beyond its end.
void TestKit::cellCopyRefusesBrokenFonts_data()
{
    QTest::addColumn<QByteArray>("font");
    const QByteArray tahoma = TahomaFile();
    QVERIFY(!tahoma.isEmpty());
    // The unharmed font has to be accepted, otherwise the refusals below would say nothing about
    // the damage.
    QVERIFY(!CellCopy(tahoma).isEmpty());
    QByteArray outside = tahoma;
    // The first table's offset beyond the end of the file.
    outside[12 + 8] = char(0x7F);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no font") << QByteArray("PNG and not a font at all, but long enough");
    QTest::newRow("cut after its table directory") << tahoma.left(400);
    QTest::newRow("a table outside the file") << outside;
    // Only the four-byte tag at the start is exchanged for that of a collection; all that follows
    // is the intact font.
    QTest::newRow("a font collection") << QByteArray("ttcf").append(tahoma.mid(4));
}

// Each row has to be turned down by the reading of the metrics and by the copying, both with and
// without a new name.
void TestKit::cellCopyRefusesBrokenFonts()
{
    QFETCH(QByteArray, font);
    QVERIFY(!ReadCellMetrics(font));
    QVERIFY(CellCopy(font).isEmpty());
    QVERIFY(CellCopy(font, "Kopie").isEmpty());
}

// A file the standard library writes under a name from Qt is the file Qt finds under that name,
// whatever the system's 8-bit code page: Cyrillic with Chinese fits no single one.
void TestKit::filePathKeepsNamesOutsideTheCodePage()
{
    GuiTestWorld world;
    const QString name = QStringLiteral("анкета-\u95EE\u5377.txt");
    {
        // The inner block closes the stream, so that the text is on disk before Qt opens the file.
        std::ofstream file(FilePath(TestFile(name)), std::ios::binary);
        file << "written";
        QVERIFY(file.good());
    }
    QFile file(TestFile(name));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("written"));
    // Exactly one file under exactly this name: a name converted through a code page would turn up
    // here as a different entry.
    QCOMPARE(QDir(TestFolderPath()).entryList(QDir::Files), QStringList{name});
}

// The font is set after the caption and no call fits the label again, so the label has to take its
// new size from the change of the font.
void TestKit::labelSizesToOneLine()
{
    QWidget parent;
    AutoLabel label(&parent, "Данные пациента");
    label.setFont(FontByHeight("Tahoma", -15, Bold));
    const QFontMetrics metrics(label.font());
    QCOMPARE(label.height(), metrics.height());
    QCOMPARE(label.width(), metrics.horizontalAdvance("Данные пациента"));
}

void TestKit::emptyLabelIsOneLineHigh()
{
    QWidget parent;
    AutoLabel label(&parent);
    label.setWordWrap(true);
    label.setWidthConstraints(300, 300);
    label.setCaption("x");
    // The height with one letter is the measure for the empty caption, which must not let the
    // label collapse. Its width stays 300, as least and greatest width agree.
    const int oneLine = label.height();
    label.setCaption(QString());
    QCOMPARE(label.height(), oneLine);
    QCOMPARE(label.width(), 300);
}

void TestKit::wrappedLabelKeepsFixedWidthAndGrows()
{
    QWidget parent;
    AutoLabel label(&parent);
    label.setWordWrap(true);
    label.setWidthConstraints(200, 200);
    label.setCaption("слово");
    const int oneLine = label.height();
    label.setCaption(QString("слово ").repeated(40).trimmed());
    QCOMPARE(label.width(), 200);
    // The exact number of lines depends on the widths of the font, so only a lower bound is
    // checked: forty words at 200 pixels need at least four lines.
    QVERIFY2(label.height() >= 4 * oneLine, qPrintable(QString::number(label.height())));
}

void TestKit::constraintsKeepHeight()
{
    QWidget parent;
    AutoLabel label(&parent);
    label.setWordWrap(true);
    label.setWidthConstraints(150, 150);
    label.setCaption(QString("слово ").repeated(20).trimmed());
    const int height = label.height();
    // The new width applies at once, while the height remains that of the text wrapped at 150.
    // Taking the lines of the new width needs adjustBounds(), as labelRefitsAtAnotherWidth shows.
    label.setWidthConstraints(600, 600);
    QCOMPARE(label.width(), 600);
    QCOMPARE(label.height(), height);
}

void TestKit::labelRefitsAtAnotherWidth_data()
{
    // Widths as parts of the caption's one-line width.
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<int>("lines");
    // The caption is six equal words. Anything above 1 holds them in one line; 0.6 holds three
    // words a line and 0.7 holds four, so both take two lines.
    QTest::newRow("one line, then wider") << 1.2 << 1.5 << 1;
    QTest::newRow("one line, then narrower but fitting") << 1.5 << 1.2 << 1;
    QTest::newRow("one line, then too narrow") << 1.2 << 0.6 << 2;
    QTest::newRow("two lines, then wide enough") << 0.6 << 1.2 << 1;
    QTest::newRow("two lines, then a little wider") << 0.6 << 0.7 << 2;
}

// Fitted again after its width constraints change, as a question's label is, a label takes
// the lines of its caption at the new width, whatever it had at the first.
void TestKit::labelRefitsAtAnotherWidth()
{
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(int, lines);
    const QString caption = QString("слово ").repeated(6).trimmed();
    const QFont font = FontByPoints("Tahoma", 11);
    const int oneLine = QFontMetrics(font).horizontalAdvance(caption);
    QWidget parent;
    AutoLabel label(&parent);
    label.setFont(font);
    label.setWordWrap(true);
    const int firstWidth = qRound(first * oneLine);
    label.setWidthConstraints(firstWidth, firstWidth);
    label.setCaption(caption);
    const int secondWidth = qRound(second * oneLine);
    label.setWidthConstraints(secondWidth, secondWidth);
    label.adjustBounds();
    QCOMPARE(label.width(), secondWidth);
    QCOMPARE(label.height(), lines * CellHeight(font));
}

// An empty label takes the room of one blank of its own font, one after another in other fonts.
void TestKit::emptyLabelFollowsItsFont()
{
    QWidget parent;
    // 11 points come twice with 20 in between, so a blank's width remembered from an earlier font
    // would give a wrong size at one of the steps.
    for (const int points : {8, 11, 20, 11}) {
        const QFont font = FontByPoints("Tahoma", points);
        for (const bool wrapped : {false, true}) {
            // The expected width is measured independently of the label: one blank laid out in the
            // same font and wrap mode, its natural width rounded up to whole pixels.
            QTextLayout blank(QStringLiteral(" "), font);
            QTextOption option;
            option.setWrapMode(wrapped ? QTextOption::WordWrap : QTextOption::NoWrap);
            blank.setTextOption(option);
            blank.beginLayout();
            QTextLine line = blank.createLine();
            // Far wider than one blank, so the layout isn't squeezed.
            line.setLineWidth(100);
            blank.endLayout();
            AutoLabel label(&parent);
            label.setFont(font);
            label.setWordWrap(wrapped);
            QCOMPARE(label.size(), QSize(qCeil(line.naturalTextWidth()), CellHeight(font)));
        }
    }
}

// A single mark disappears and a double one shows as one: "A&&B" is drawn, and measured, as "A&B".
void TestKit::acceleratorMarkIsNotShown_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("single mark") << "&Файл"
                                 << "Файл";
    QTest::newRow("double mark") << "A&&B"
                                 << "A&B";
    QTest::newRow("mark inside") << "Да&нные"
                                 << "Данные";
}

void TestKit::acceleratorMarkIsNotShown()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QWidget parent;
    AutoLabel marked(&parent, caption);
    const QRect plain =
        QFontMetrics(marked.font()).boundingRect(QRect(0, 0, 1000, 100), Qt::TextSingleLine, shown);
    // One line is one cell high, its ascent and descent rounded apiece; Qt's text layout rounds
    // their sum, which differs for a font whose metrics are not whole pixels.
    QCOMPARE(marked.size(), QSize(plain.width(), CellHeight(marked.font())));
    // A caption twice as long has to be wider, so the width really follows the text.
    QVERIFY(marked.width() < AutoLabel(&parent, caption + caption).width());
}

void TestKit::labelIsReadAsItShows_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("read");
    QTest::newRow("plain") << "Данные пациента"
                           << "Данные пациента";
    QTest::newRow("single mark") << "&Файл"
                                 << "Файл";
    QTest::newRow("double mark") << "Симптра && Ко"
                                 << "Симптра & Ко";
    // A mark with nothing after it leaves no text at all, so the name read out is empty.
    QTest::newRow("only the mark") << "&"
                                   << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestKit::labelIsReadAsItShows()
{
    QFETCH(QString, caption);
    QFETCH(QString, read);
    QWidget parent;
    // The label starts with another text, so the name read below must follow setCaption(), also
    // when the new caption is empty.
    AutoLabel label(&parent, QStringLiteral("x"));
    label.setCaption(caption);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&label);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), read);
}

// A wrapping label narrowed without being fitted again draws its caption wrapped at the width it
// has now, as a label fitted at that width draws it.
void TestKit::labelDrawsItsCaptionAtItsWidthNow()
{
    const QString caption = QStringLiteral("Есть ли у вас хронические болезни сердца или лёгких?");
    // Renders without any flags, so neither the window background nor child widgets are drawn,
    // only the label's own painting on white. Both labels are drawn into pictures of one size,
    // which lets them be compared pixel by pixel.
    const auto drawing = [](AutoLabel& label, QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        label.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    // A third of the caption's one-line width wraps it; a little more than that width does not.
    const int oneLine = AutoLabel(nullptr, caption).width();
    const int narrow = oneLine / 3;
    AutoLabel fitted;
    fitted.setWordWrap(true);
    fitted.setWidthConstraints(narrow, narrow);
    fitted.setCaption(caption);
    QVERIFY(fitted.height() > CellHeight(fitted.font()));

    AutoLabel narrowed;
    narrowed.setWordWrap(true);
    // Ten pixels to spare, so the caption surely stands on one line before the label is narrowed.
    narrowed.setWidthConstraints(oneLine + 10, oneLine + 10);
    narrowed.setCaption(caption);
    QCOMPARE(narrowed.height(), CellHeight(narrowed.font()));
    // A change of constraints keeps the height.
    narrowed.setWidthConstraints(narrow, narrow);
    // Only the size is brought to that of the fitted label. The caption isn't fitted again, so the
    // drawing itself must wrap it at the narrow width.
    narrowed.resize(fitted.size());
    QCOMPARE(drawing(narrowed, fitted.size()), drawing(fitted, fitted.size()));
    // Fitted again, it draws the same.
    narrowed.adjustBounds();
    QCOMPARE(drawing(narrowed, fitted.size()), drawing(fitted, fitted.size()));
}

void TestKit::plainComboRaisesSelectOnlyForTheUser()
{
    QWidget window;
    auto* combo = new PlainCombo(&window);
    combo->addItems({"да", "нет", "не знаю"});
    QSignalSpy selected(combo, &PlainCombo::selected);
    // The first item becomes current when items are added to an empty list, so this is a real
    // change from 0 to 1, and still it raises nothing because the program made it.
    combo->setCurrentIndex(1);
    QCOMPARE(selected.count(), 0);
    QCOMPARE(combo->height(), PlainCombo::ItemHeight + 6);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    combo->setFocus();
    // The same kind of change made by a key, from 1 to 2, raises the signal once and passes the
    // new index.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 2);
    combo->showPopup();
    QCOMPARE(combo->view()->sizeHintForRow(0), PlainCombo::ItemHeight);
    combo->hidePopup();
}

void TestKit::plainComboTellsKeyboardPicks()
{
    QWidget window;
    auto* combo = new PlainCombo(&window);
    combo->addItems({"да", "нет", "не знаю"});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QList<bool> byKeyboard;
    connect(combo, &PlainCombo::selected, combo,
            [&] { byKeyboard.append(combo->pickedByKeyboard()); });
    combo->setFocus();
    // Every step has to move the index, or no signal would come: Down goes from 0 to 1, the wheel
    // back to 0, End to 2.
    QTest::keyClick(combo, Qt::Key_Down);
    // One notch of the wheel is 120; a positive value turns away from the user and picks the
    // previous item.
    QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    QTest::keyClick(combo, Qt::Key_End);
    // The extra brackets keep the commas of the list from being read as separate arguments of the
    // macro.
    QCOMPARE(byKeyboard, (QList<bool>{true, false, true}));
}

namespace {

QStringList NumberedAnswers(int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items.append(QStringLiteral("Ответ %1").arg(i));
    return items;
}

// Turns Qt strings into the UTF-16 texts that setItems() takes, one for one and with empty ones
// kept.
std::vector<std::u16string> ToTexts(const QStringList& items)
{
    std::vector<std::u16string> texts;
    for (const QString& item : items)
        texts.push_back(item.toStdU16String());
    return texts;
}

// Each item as the list gives it, in order.
QStringList ItemTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts.append(combo.itemText(i));
    return texts;
}

} // namespace

void TestKit::plainComboHoldsItsItems_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::newRow("short list") << NumberedAnswers(3);
    QTest::newRow("90 items") << NumberedAnswers(90);
    QTest::newRow("91 items") << NumberedAnswers(91);
    QTest::newRow("255 items") << NumberedAnswers(255);
    QStringList withEmpty = NumberedAnswers(150);
    // Empty texts at both ends, two in a row each time, and a single one in the middle: they still
    // count as items and must not merge with their neighbours or shift them.
    withEmpty[0].clear();
    withEmpty[1].clear();
    withEmpty[75].clear();
    withEmpty[148].clear();
    withEmpty[149].clear();
    QTest::newRow("long list with empty texts") << withEmpty;
    // Characters outside the basic plane take two UTF-16 units each.
    QStringList wide = NumberedAnswers(120);
    // Such characters stand in the first and the last item and in two neighbours in between. A
    // length counted in characters instead of units would cut a text short or move the ones after
    // it.
    wide[0] = QStringLiteral("𝄞 скрипичный ключ");
    wide[59] = QStringLiteral("😀😀");
    wide[60] = QStringLiteral("после 😀");
    wide[119] = QStringLiteral("в конце 𝄞");
    QTest::newRow("long list with surrogate pairs") << wide;
    QTest::newRow("long list of empty texts") << QStringList(91, QString());
}

// A list given its items at once, as a question's answers are, shows them, is browsed, searched
// by first letter and read out like any other, and given other items holds only those.
void TestKit::plainComboHoldsItsItems()
{
    QFETCH(QStringList, items);
    const int count = static_cast<int>(items.size());
    const std::vector<std::u16string> texts = ToTexts(items);
    QWidget window;
    auto* combo = new PlainCombo(&window);
    // The list holds another item first, so the counts and texts below also show that the second
    // call replaces and doesn't append.
    combo->setItems(ToTexts({"прежний"}));
    combo->setItems(texts);
    QCOMPARE(combo->count(), count);
    QCOMPARE(ItemTexts(*combo), items);
    combo->setCurrentIndex(count - 1);
    QCOMPARE(combo->currentIndex(), count - 1);
    QCOMPARE(combo->currentText(), items.last());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy selected(combo, &PlainCombo::selected);
    combo->setFocus();
    // From the last item to the one before it. The spy was made after the program's own change of
    // the index, so exactly one signal is expected.
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentText(), items.at(count - 2));
    QCOMPARE(selected.count(), 1);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(iface->text(QAccessible::Value), items.at(count - 2));
    QTest::keyClick(combo, Qt::Key_Home);
    QCOMPARE(combo->currentText(), items.first());
    // Typing a letter goes to the next item that starts with it.
    QTest::sendKeyEvent(QTest::Click, combo, Qt::Key(u'О'), QStringLiteral("о"), Qt::NoModifier);
    // The expected index is worked out by the rule itself, from the item after the current one,
    // which is item 0 after Home. In the row with empty texts items 0 and 1 are empty, so the
    // search ends at 2; in the row of empty texts alone nothing is found and the index stays 0.
    const auto found = std::find_if(items.begin() + 1, items.end(), [](const QString& item) {
        return item.startsWith(QStringLiteral("о"), Qt::CaseInsensitive);
    });
    QCOMPARE(combo->currentIndex(), found == items.end() ? 0 : found - items.begin());
    combo->showPopup();
    QCOMPARE(combo->view()->model()->rowCount(), count);
    QCOMPARE(combo->view()->sizeHintForRow(0), PlainCombo::ItemHeight);
    QAccessibleInterface* open = QAccessible::queryAccessibleInterface(combo->view());
    // The open list has to offer all its items to a screen reader, with the first and the last
    // under their own texts.
    QCOMPARE(open->childCount(), count);
    QCOMPARE(open->child(0)->text(QAccessible::Name), items.first());
    QCOMPARE(open->child(count - 1)->text(QAccessible::Name), items.last());
    combo->hidePopup();

    // Shrinks the list to two items and then fills it again, so leftovers of a longer or a shorter
    // list would show. Each row has at least three items, which this step and the count - 2 above
    // need.
    combo->setItems(ToTexts(items.mid(1, 2)));
    QCOMPARE(ItemTexts(*combo), items.mid(1, 2));
    combo->setItems(texts);
    combo->setCurrentIndex(count - 1);
    QCOMPARE(ItemTexts(*combo), items);
    QCOMPARE(combo->currentText(), items.last());
}

// Lists of one colour share their painted frame; a list of another colour, painted between
// them, still shows its own.
void TestKit::plainCombosPaintTheirOwnColours()
{
    const QColor green = ColorFromNumber(3647090);
    const QColor blue(40, 60, 200);
    QWidget window;
    const auto makeCombo = [&window](const QColor& color) {
        auto* combo = new PlainCombo(&window);
        combo->addItems({"да", "нет"});
        // One width for all, because the pictures are compared whole. The lists are never shown;
        // grab() paints a hidden widget as well.
        combo->resize(105, combo->height());
        combo->setColor(color);
        return combo;
    };
    PlainCombo* first = makeCombo(green);
    PlainCombo* other = makeCombo(blue);
    PlainCombo* second = makeCombo(green);
    // The order of painting is the point: green, blue, green. The third picture may use what the
    // first one left, but not what the second one did.
    const QImage firstImage = first->grab().toImage();
    const QImage otherImage = other->grab().toImage();
    const QImage secondImage = second->grab().toImage();
    QCOMPARE(secondImage, firstImage);
    // The frame of the arrow, right of the answer, takes the list's colour too.
    const auto frame = [](const QImage& image) {
        // A pixel of the third row, 8 from the right end. Its exact shade is the style's affair,
        // so only the stronger channel is compared: green for (114, 166, 55), blue for (40, 60,
        // 200).
        return QColor(image.pixel(image.width() - 8, 2));
    };
    QVERIFY2(frame(otherImage).blue() > frame(otherImage).green(),
             qPrintable(frame(otherImage).name()));
    QVERIFY2(frame(firstImage).green() > frame(firstImage).blue(),
             qPrintable(frame(firstImage).name()));

    // Each as it is painted alone, with nothing kept from the others.
    QPixmapCache::clear();
    QCOMPARE(makeCombo(blue)->grab().toImage(), otherImage);
    QPixmapCache::clear();
    QCOMPARE(makeCombo(green)->grab().toImage(), firstImage);
}

// A list gives its colour to its popup at the first opening (it paints the colour itself before,
// plainCombosPaintTheirOwnColours); a colour given later reaches an opened list's popup at once.
void TestKit::plainComboPopupTakesTheListsColour()
{
    const QColor green = ColorFromNumber(3647090);
    const QColor blue(40, 60, 200);
    QWidget window;
    auto* combo = new PlainCombo(&window);
    combo->addItems({"да", "нет"});
    combo->setColor(green);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    combo->showPopup();
    // The colour is found in several roles: as the base of the popup's view, and as button and
    // window colour of the list.
    QCOMPARE(combo->view()->palette().color(QPalette::Base), green);
    QCOMPARE(combo->palette().color(QPalette::Button), green);
    combo->hidePopup();

    // The list is closed at this point and isn't opened again before the check, so the colour must
    // have gone to the view directly.
    combo->setColor(blue);
    QCOMPARE(combo->view()->palette().color(QPalette::Base), blue);
    QCOMPARE(combo->palette().color(QPalette::Window), blue);
}

void TestKit::editComboTypingClearsSelection()
{
    QWidget window;
    auto* combo = new EditCombo(&window);
    combo->addItems({"Вопрос 1", "Вопрос 2"});
    // A text that is none of the items is shown all the same, with no item selected.
    combo->setFieldText("Вопросы");
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), QString("Вопросы"));

    QSignalSpy changed(combo, &EditCombo::changed);
    // Picking an item from the program raises no changed signal; typing does, below.
    combo->selectItem(1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(combo->currentIndex(), 1);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The letter is added to the text of the picked item, "Вопрос 2". The result is no item any
    // more, so the selection goes back to -1 while the text stays.
    QTest::keyClicks(combo->lineEdit(), "x");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(combo->currentText(), QString("Вопрос 2x"));
}

void TestKit::plateIsAPushButton()
{
    QWidget window;
    window.resize(300, 200);
    auto* plate = new Plate(&window);
    QImage picture(124, 40, QImage::Format_ARGB32);
    picture.fill(QColor(114, 166, 55));
    plate->setImage(picture);
    plate->setPlateGeometry(QRect(100, 50, 124, 40));
    plate->setCaption(QStringLiteral("Рекомендации"));
    // The place is given in the window's coordinates. With the plate at (100, 50) the caption
    // stands 10 pixels in from its left and top, which is the rectangle grabbed below.
    plate->moveCaption(QPoint(110, 60));
    QCOMPARE(plate->geometry(), QRect(100, 50, 124, 40));
    QCOMPARE(plate->captionSize(), AutoLabel(&window, QStringLiteral("Рекомендации")).size());

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(plate);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Рекомендации"));
    QVERIFY(iface->state().focusable);
    QCOMPARE(plate->focusPolicy(), Qt::TabFocus);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // It shows its caption as a label of the same font and text shows it.
    AutoLabel label(nullptr, QStringLiteral("Рекомендации"));
    // Palette, font and background are made the same as the plate's, so any difference left would
    // come from the way the caption is drawn.
    label.setPalette(plate->palette());
    label.setFont(plate->font());
    QImage expected(label.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(QColor(114, 166, 55));
    label.render(&expected, QPoint(), QRegion(), QWidget::RenderFlags());
    const QImage shown = plate->grab(QRect(QPoint(10, 10), label.size())).toImage();
    // Images of different pixel formats don't compare as equal, hence the conversion before the
    // comparison.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);

    QSignalSpy pressed(plate, &Plate::clicked);
    plate->setFocus(Qt::TabFocusReason);
    QTest::keyClick(plate, Qt::Key_Return);
    QTest::keyClick(plate, Qt::Key_Space);
    // An ordinary letter doesn't press the plate, so only Return and Space are counted.
    QTest::keyClick(plate, Qt::Key_A);
    QCOMPARE(pressed.count(), 2);
}

void TestKit::platePressedWhereItShows_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("presses");
    // A 20 x 10 picture at (100, 50) under a caption that is wider and stands lower.
    QTest::newRow("picture") << QPoint(105, 55) << true;
    QTest::newRow("caption beside the picture") << QPoint(85, 66) << true;
    // This point lies inside the plate's rectangle, which spans picture and caption, but left of
    // the picture and above the caption.
    QTest::newRow("neither") << QPoint(85, 51) << false;
}

void TestKit::platePressedWhereItShows()
{
    QFETCH(QPoint, at);
    QFETCH(bool, presses);
    QWidget window;
    window.resize(300, 200);
    auto* plate = new Plate(&window);
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    plate->setImage(picture);
    plate->setPlateGeometry(QRect(100, 50, 20, 10));
    plate->setCaption(QStringLiteral("Рекомендации"));
    plate->moveCaption(QPoint(80, 58));
    // The caption shows whole, though it is larger than the picture.
    const QRect caption(QPoint(80, 58), plate->captionSize());
    // The widget grows to the smallest rectangle that holds picture and caption, and its top left
    // corner moves to (80, 50).
    QCOMPARE(plate->geometry(), QRect(100, 50, 20, 10) | caption);
    // Makes sure that the caption is large enough in the font at hand for the second row to hit
    // it.
    QVERIFY(caption.contains(QPoint(85, 66)));

    auto* field = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Another control gets the focus first, so the check at the end can tell whether the click
    // took it.
    field->setFocus();
    QSignalSpy pressed(plate, &Plate::clicked);
    // The rows give window coordinates, the click wants the plate's own: (85, 66) becomes (5, 16).
    QTest::mouseClick(plate, Qt::LeftButton, {}, at - plate->pos());
    QCOMPARE(pressed.count(), presses ? 1 : 0);
    // A click leaves the focus where it was.
    QVERIFY(field->hasFocus());
}

// The caption decides: the same plate with one takes the focus by Tab, as plateIsAPushButton
// shows. Without one it's mere picture, out of the Tab chain and not offered as focusable.
void TestKit::plateWithoutCaptionIsNoControl()
{
    QWidget window;
    auto* plate = new Plate(&window);
    plate->setPlateGeometry(QRect(0, 0, 124, 40));
    QCOMPARE(plate->focusPolicy(), Qt::NoFocus);
    QVERIFY(!QAccessible::queryAccessibleInterface(plate)->state().focusable);
}

// In the text every line ends with \r\n, the last one too. That keeps an empty line at the end
// apart from none: "a" gives "a\r\n", while "a" and "" give "a\r\n\r\n".
void TestKit::memoLines_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("one") << QStringList{"a"} << "a\r\n";
    QTest::newRow("trailing empty line") << QStringList{"a", ""} << "a\r\n\r\n";
    QTest::newRow("only empty") << QStringList{""} << "\r\n";
    QTest::newRow("three") << QStringList{"вопрос", "да", "нет"} << "вопрос\r\nда\r\nнет\r\n";
}

void TestKit::memoLines()
{
    QFETCH(QStringList, added);
    QFETCH(QString, text);
    Memo memo;
    for (const QString& line : added)
        memo.addLine(line);
    QCOMPARE(memo.lines(), added);
    QCOMPARE(memo.lineCount(), added.size());
    QCOMPARE(memo.text(), text);

    Memo again;
    // The way back: the last \r\n closes a line and doesn't open another, so the same lines come
    // out.
    again.setText(text);
    QCOMPARE(again.lines(), added);
}

void TestKit::memoKeepsLoneLineBreaksInsideALine()
{
    Memo memo;
    // Here \n comes before \r, which isn't the line end of the box. Both stay part of the line,
    // and the real line end is added after them in the text.
    memo.addLine(QString("вопрос\n\r"));
    memo.addLine(QString("да\n\r"));
    QCOMPARE(memo.lineCount(), 2);
    QCOMPARE(memo.line(0), QString("вопрос\n\r"));
    QCOMPARE(memo.text(), QString("вопрос\n\r\r\nда\n\r\r\n"));

    // Of the three kinds of break only \r\n divides, so this makes two lines; the last needs no
    // line end to count.
    memo.setText("a\rb\nc\r\nd");
    QCOMPARE(memo.lines(), (QStringList{"a\rb\nc", "d"}));
    memo.deleteLine(0);
    QCOMPARE(memo.lines(), QStringList{"d"});
}

void TestKit::memoCountsDisplayedLines()
{
    QWidget window;
    auto* memo = new Memo(&window);
    memo->setBorder(false);
    memo->setScrollBars(false);
    memo->setFont(FontByHeight("Tahoma", 17));
    memo->resize(300, 400);
    // A short line, one that has to wrap at 300 pixels, and two empty ones, one of them last,
    // where a count is most easily off by one.
    const QStringList lines{"коротко", "", QString("длинная строка ").repeated(12).trimmed(), ""};
    memo->setLines(lines);
    // Not yet shown, the box counts each line laid out on its own; shown, by its document's
    // layout, which must come to the same.
    const int counted = memo->displayedLineCount();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(memo->displayedLineCount(), counted);
    // Given its lines again, before any painting lays them out.
    memo->setLines(lines);
    QCOMPARE(memo->displayedLineCount(), counted);

    int shown = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        shown += block.layout()->lineCount();
    // The document holds one empty paragraph after the last line break, which is not a line.
    QCOMPARE(memo->displayedLineCount(), shown - 1);
    // More than the four lines given, so the long one did wrap and the comparisons above covered
    // that case.
    QVERIFY(memo->displayedLineCount() > 4);
}

// The focus moving between the program's windows and other programs ("other": no window of the
// program has it), and how often the main window's activation runs.
void TestKit::activationComesBackFromOwnWindows_data()
{
    QTest::addColumn<QStringList>("focus");
    QTest::addColumn<int>("activations");
    QTest::newRow("back from an own window") << QStringList{"main", "own", "main"} << 1;
    // The own window stays remembered while another program has the focus. In the row with the box
    // nothing is remembered, since the box isn't one of the watched windows, and coming back runs
    // no activation.
    QTest::newRow("back from an own window through another program")
        << QStringList{"main", "own", "other", "main"} << 1;
    QTest::newRow("another program twice in between")
        << QStringList{"main", "own", "other", "other", "main"} << 1;
    QTest::newRow("back from another program") << QStringList{"main", "other", "main"} << 0;
    QTest::newRow("back from a message box") << QStringList{"main", "box", "other", "main"} << 0;
    QTest::newRow("twice back from own windows")
        << QStringList{"main", "own", "main", "own", "other", "main"} << 2;
}

void TestKit::activationComesBackFromOwnWindows()
{
    QFETCH(QStringList, focus);
    QFETCH(int, activations);
    QWidget main;
    QWidget own;
    QWidget box;
    // Asking for the id creates the native window, so windowHandle() gives a window and not null
    // although nothing is shown.
    for (QWidget* window : {&main, &own, &box})
        window->winId();
    ActivationWatcher watcher(&main);
    watcher.addOwnWindow(&own);
    QSignalSpy activated(&watcher, &ActivationWatcher::activated);
    const QHash<QString, QWindow*> windows{{"main", main.windowHandle()},
                                           {"own", own.windowHandle()},
                                           {"box", box.windowHandle()},
                                           {"other", nullptr}};
    for (const QString& step : focus)
        emit qGuiApp->focusWindowChanged(windows.value(step));
    QCOMPARE(activated.count(), activations);
}

// A click on the disabled main window gives it the focus for a moment: it passes the focus on to
// the own window shown, and no activation runs; enabled again, it keeps the focus.
void TestKit::disabledMainWindowHandsTheFocusOn()
{
    QWidget main;
    QWidget own;
    ActivationWatcher watcher(&main);
    watcher.addOwnWindow(&own);
    QSignalSpy activated(&watcher, &ActivationWatcher::activated);
    for (QWidget* window : {&main, &own}) {
        window->show();
        window->activateWindow();
        // Each window has to have the focus before the next step. The own window comes last, so it
        // is the one the focus was in when the main window is disabled.
        QTRY_COMPARE(QGuiApplication::focusWindow(), window->windowHandle());
    }
    main.setEnabled(false);
    // Started only now, so its first entry is the focus going to the disabled main window.
    QSignalSpy focus(qGuiApp, &QGuiApplication::focusWindowChanged);
    main.activateWindow();
    // At least two changes, there and back; only the first and the last are compared, so a moment
    // without any focus in between does no harm.
    QTRY_VERIFY(focus.count() >= 2);
    QCOMPARE(focus.first().first().value<QWindow*>(), main.windowHandle());
    QCOMPARE(focus.last().first().value<QWindow*>(), own.windowHandle());
    QCOMPARE(activated.count(), 0);

    main.setEnabled(true);
    main.activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), main.windowHandle());
    // This time the main window was enabled and the focus came from an own window, so the
    // activation runs, once for the whole test.
    QCOMPARE(activated.count(), 1);
}

// Shift+Enter and the separators of pasted text start a new line of the box, as Enter does.
void TestKit::memoStartsWholeLines_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Enter") << "question{Enter}yes" << QStringList{"question", "yes"};
    QTest::newRow("Shift+Enter") << "question{Shift+Enter}yes{Shift+Enter}no"
                                 << QStringList{"question", "yes", "no"};
    QTest::newRow("pasted line separator")
        << "question{paste:да\u2028нет}" << QStringList{"questionда", "нет"};
    // The separator at the end closes the last line and gives no empty third one.
    QTest::newRow("pasted paragraph separator")
        << "{paste:вопрос\u2029да\u2029}" << QStringList{"вопрос", "да"};
    QTest::newRow("pasted lines") << "{paste:вопрос\nда\r\nнет}"
                                  << QStringList{"вопрос", "да", "нет"};
}

void TestKit::memoStartsWholeLines()
{
    QFETCH(QString, input);
    QFETCH(QStringList, lines);
    QWidget window;
    auto* memo = new Memo(&window);
    memo->resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    memo->setFocus();
    // The first branch captures what stands between braces. Typed text matches the second branch
    // and leaves the capture empty, so it falls through to the last case of the loop.
    static const QRegularExpression step(QStringLiteral("\\{([^}]*)\\}|[^{]+"));
    for (const QRegularExpressionMatch& part : step.globalMatch(input)) {
        const QString command = part.captured(1);
        if (command == QLatin1String("Enter"))
            QTest::keyClick(memo, Qt::Key_Return);
        else if (command == QLatin1String("Shift+Enter"))
            QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
        else if (command.startsWith(QLatin1String("paste:"))) {
            // Takes off the six characters of "paste:".
            QApplication::clipboard()->setText(command.mid(6));
            memo->paste();
        } else
            QTest::keyClicks(memo, part.captured(0));
    }
    QCOMPARE(memo->lines(), lines);
    // The separators have to become real line ends; left inside a line, they would look like a
    // break without being one.
    for (const QString& line : memo->lines())
        QVERIFY(!line.contains(QChar::LineSeparator) && !line.contains(QChar::ParagraphSeparator));
}

// The first page added is the active one, so setting index 0 changes nothing and raises nothing.
// Going to 1 raises the signal once with the new index, and setting 1 again doesn't repeat it.
void TestKit::pageControlRaisesShowOnlyOnChange()
{
    PageControl pages;
    pages.addPage("TabSheet1");
    pages.addPage("TabSheet2");
    QSignalSpy shown(&pages, &PageControl::pageShown);
    pages.setActivePageIndex(0);
    QCOMPARE(shown.count(), 0);
    pages.setActivePageIndex(1);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toInt(), 1);
    QCOMPARE(pages.currentWidget()->objectName(), QString("TabSheet2"));
    pages.setActivePageIndex(1);
    QCOMPARE(shown.count(), 1);
}

void TestKit::scrollBoxRangeFollowsChildren()
{
    ScrollBox box;
    box.resize(200, 100);
    auto* child = new QWidget(box.content());
    // The lower edge of the child is at 500 + 20 = 520, which becomes the height of the content.
    child->setGeometry(10, 500, 50, 20);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.updateRange();
    QCOMPARE(box.content()->height(), 520);
    // Within the range: 520 of content in a box 100 high leaves room to scroll.
    box.setVertPosition(100);
    QCOMPARE(box.vertPosition(), 100);
    // Deleting a widget takes it out of its parent, so the range updated next is that of an empty
    // content, no higher than the box.
    delete child;
    box.updateRange();
    QVERIFY(box.content()->height() <= 100);
}

namespace {

// One screen of 1280 x 720, all of it left to windows.
class SmallScreen : public Screens {
public:
    int primaryWidth() const override { return 1280; }
    QRect desktop() const override { return QRect(0, 0, 1280, 720); }
    QRect workArea() const override { return desktop(); }
};

} // namespace

void TestKit::laterFrameSizesAndPlacesAgain_data()
{
    // The frame at the first showing is Qt's own here: none for a window never shown.
    QTest::addColumn<QList<QMargins>>("announced");
    QTest::addColumn<int>("refits");
    QTest::addColumn<QMargins>("placedBy");
    const QMargins none;
    const QMargins frame(1, 20, 1, 1);
    // The count of refits includes the one at the first showing, so 1 means that the announced
    // frames changed nothing. An estimate of 14 pixels for the title followed by the true 20 gives
    // 1 + 2 = 3.
    QTest::newRow("the same frame again") << QList<QMargins>{none, none} << 1 << none;
    QTest::newRow("a frame after the wait") << QList<QMargins>{frame} << 2 << frame;
    QTest::newRow("told twice") << QList<QMargins>{frame, frame, frame} << 2 << frame;
    QTest::newRow("an estimate, then the frame")
        << QList<QMargins>{QMargins(1, 14, 1, 1), frame} << 3 << frame;
}

// A window that sizes itself to the work area's height by its frame: a frame announced after
// the first showing, other than the one it was placed by, sizes it again and centres it by that
// frame; the same frame again moves nothing.
void TestKit::laterFrameSizesAndPlacesAgain()
{
    QFETCH(QList<QMargins>, announced);
    QFETCH(int, refits);
    QFETCH(QMargins, placedBy);
    const SmallScreen screen;
    QWidget window;
    window.resize(600, 700);
    FirstShowCentring centring(screen);
    int sized = 0;
    // Gives the window the height that the work area leaves inside the frame: 720 without one, 720
    // - 20 - 1 = 699 with the frame of the rows.
    centring.setRefit([&](const QMargins& frame) {
        ++sized;
        window.resize(600, 720 - frame.top() - frame.bottom());
    });
    // A frame announced before the first showing is ignored: nothing is sized, and its margins
    // have no part in the placing below.
    centring.frameAnnounced(&window, QMargins(5, 5, 5, 5));
    QCOMPARE(sized, 0);

    centring.centre(&window);
    QCOMPARE(sized, 1);
    // No frame yet, so the full height is used and the left edge is (1280 - 600) / 2 = 340.
    QCOMPARE(window.geometry(), QRect(340, 0, 600, 720));
    // Moved away, as by the user: only a new frame places it again.
    window.move(10, 10);
    for (const QMargins& frame : announced)
        centring.frameAnnounced(&window, frame);

    QCOMPARE(sized, refits);
    const QSize inner(600, 720 - placedBy.top() - placedBy.bottom());
    if (refits == 1) {
        // Placed by the same frame as before, the window stays where it was moved to and keeps its
        // size.
        QCOMPARE(window.geometry(), QRect(QPoint(10, 10), inner));
    } else {
        // The outer window 602 wide and 720 high, in the middle of the screen.
        const QSize outer = inner.grownBy(placedBy);
        QCOMPARE(outer, QSize(602, 720));
        // The outer left edge is 640 - 301 = 339, and the left margin of 1 brings the window
        // itself to 340. The outer top is 0, so the window starts below the title at 20.
        QCOMPARE(window.geometry(),
                 QRect(QPoint(640 - 301 + placedBy.left(), placedBy.top()), inner));
    }
    // A later showing neither sizes nor places it.
    const QRect placed = window.geometry();
    centring.centre(&window);
    QCOMPARE(sized, refits);
    QCOMPARE(window.geometry(), placed);
}

QTEST_MAIN(TestKit)
#include "test_kit.moc"

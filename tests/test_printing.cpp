// The recommendations on paper and in PDF files: the two commands of the "Программа" menu, the
// sheet they print (read back with pdftotext, page 1 drawn with pdftoppm, both of poppler-utils),
// its pages and feet on a long questionnaire, the file dialog's default and the confirmation
// before a file is replaced, and the failures reported.

#include "mainwindowtesttools.h"

#include "kit/pagecontrol.h"
#include "kit/printing.h"
#include "printsheet.h"

#include <QAccessible>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <signal.h>
#include <sys/resource.h>

#include <memory>

namespace {

const QStringList Questions{QStringLiteral("Есть ли у вас кашель?"),
                            QStringLiteral("Какая у вас температура?")};

bool HavePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QByteArray Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

// The text of a PDF file, one entry per page, every run of blanks and line ends one blank.
QStringList PdfPages(const QString& pdf)
{
    const QString text = QString::fromUtf8(
        Run(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

// Whether every piece stands in the text, one after the other.
bool InOrder(const QString& text, const QStringList& pieces, QString* missing)
{
    qsizetype at = 0;
    for (const QString& piece : pieces) {
        at = text.indexOf(piece.simplified(), at);
        if (at < 0) {
            *missing = piece;
            return false;
        }
        at += piece.simplified().size();
    }
    return true;
}

#define VERIFY_IN_ORDER(text, pieces)                                                              \
    do {                                                                                           \
        QString missing;                                                                           \
        QVERIFY2(InOrder(text, pieces, &missing),                                                  \
                 qPrintable(QStringLiteral("not in order: ") + missing));                          \
    } while (false)

// Every word's box on every page, in points from the page's top left corner.
QList<QRectF> WordBoxes(const QString& pdf)
{
    const QString html = QString::fromUtf8(
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re"));
    QList<QRectF> boxes;
    for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
        boxes.append(QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                            QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())));
    }
    return boxes;
}

int PdfPageCount(const QString& pdf)
{
    const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QString WritePdf(const SheetContent& sheet, const QString& path, int* pages)
{
    QPdfWriter writer(TestFile(path));
    SetSheetPage(writer);
    *pages = PaintSheet(sheet, writer);
    return TestFile(path);
}

// Answers the file dialog that a command opens, each time it shows, with the next of the names,
// an empty one meaning Cancel, until the main window goes. offered receives the name it offered
// first.
void AnswerFileDialog(const QStringList& names, QString* offered = nullptr)
{
    auto* timer = new QTimer(Form1);
    timer->setInterval(10);
    auto next = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, names, offered, next] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Each showing of the dialog starts without a result.
        if (!dialog || !dialog->isVisible() || dialog->result() != 0)
            return;
        if (offered && *next == 0)
            *offered = dialog->selectedFiles().value(0);
        const QString name = names.value((*next)++);
        if (*next >= names.size()) {
            timer->stop();
            timer->deleteLater();
        }
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        // The dialog leaves its name field as it is while the field has the focus (the user may
        // be typing there), and the focus comes whenever the window system activates the dialog.
        if (QWidget* focus = dialog->focusWidget())
            focus->clearFocus();
        dialog->selectFile(name);
        static_cast<QDialog*>(dialog)->accept();
    });
    timer->start();
}

// Writes of more than this many bytes fail in this process, the way a full disk makes them fail,
// for root too; the limit goes when the object does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit limit{bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void commandsFollowTheResultsPage();
    void sheetHoldsAnswersAndTextsInOrder_data();
    void sheetHoldsAnswersAndTextsInOrder();
    void longQuestionnaireFillsTheExpectedPages();
    void longTextsBreakBetweenLines();
    void saveOffersTheDocumentsFolderAndCancelWritesNothing();
    void existingFileIsReplacedOnlyWhenConfirmed_data();
    void existingFileIsReplacedOnlyWhenConfirmed();
    void noPrinterOffersThePdf();
    void questionnaireFilesAreNeverReplaced_data();
    void questionnaireFilesAreNeverReplaced();
    void fileDialogComesBackAfterAQuestionnaireFile();
    void printingIntoAFileRefusesTheQuestionnaire_data();
    void printingIntoAFileRefusesTheQuestionnaire();
    void failuresAreReportedAndLeaveNoFile_data();
    void failuresAreReportedAndLeaveNoFile();
    void failedPrintIsReported();
    void missingModuleIsReported();

private:
    // The results page of results/ with these answers.
    void showResults(const QList<int>& answers);
    // Every file of the test's folder, hidden ones too, with its bytes.
    static QMap<QString, QByteArray> FolderContent();

    std::unique_ptr<ProgramWorld> world_;
};

void TestPrinting::initTestCase()
{
    InitGuiTestCase();
    // No printing system: a server that is not there.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
}

void TestPrinting::init()
{
    world_ = std::make_unique<ProgramWorld>();
}

void TestPrinting::cleanup()
{
    world_.reset();
    VerifyNoWindowLeft();
}

void TestPrinting::showResults(const QList<int>& answers)
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start();
    Choose(answers);
    QTest::mouseClick(Form1->RecommendImage, Qt::LeftButton);
    QCOMPARE(Form1->PageControl1->activePageIndex(), 1);
}

void TestPrinting::commandsFollowTheResultsPage()
{
    world_->seed(QStringLiteral("results/List.txt"), QStringLiteral("results/textsFile.txt"));
    world_->start();
    const QList<QAction*> items = Form1->N2->actions();
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.mid(0, 2), (QList<QAction*>{Form1->N3, Form1->N4}));
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3], Form1->PrintItem);
    QCOMPARE(items[4], Form1->SavePdfItem);
    QCOMPARE(Form1->PrintItem->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(Form1->SavePdfItem->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    // Their letters in the menu differ from those of the other commands.
    QCOMPARE(QKeySequence::mnemonic(Form1->PrintItem->text()),
             QKeySequence(QStringLiteral("Alt+Ч")));
    QCOMPARE(QKeySequence::mnemonic(Form1->SavePdfItem->text()),
             QKeySequence(QStringLiteral("Alt+С")));

    // A screen reader names them as they read.
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(Form1->N2);
    QVERIFY(menu);
    QStringList names;
    for (int i = 0; i < menu->childCount(); ++i)
        names.append(menu->child(i)->text(QAccessible::Name));
    QVERIFY2(names.contains(QStringLiteral("Печать…")), qPrintable(names.join(u'|')));
    QVERIFY2(names.contains(QStringLiteral("Сохранить в PDF…")), qPrintable(names.join(u'|')));

    const auto enabled = [] {
        return QList<bool>{Form1->PrintItem->isEnabled(), Form1->SavePdfItem->isEnabled()};
    };
    QCOMPARE(enabled(), (QList<bool>{false, false}));
    QTest::mouseClick(Form1->RecommendImage, Qt::LeftButton);
    QCOMPARE(enabled(), (QList<bool>{true, true}));
    QTest::mouseClick(Form1->BackImage, Qt::LeftButton);
    QCOMPARE(enabled(), (QList<bool>{false, false}));
    QTest::mouseClick(Form1->RecommendImage, Qt::LeftButton);
    Form1->N3->trigger();
    QCOMPARE(enabled(), (QList<bool>{false, false}));
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestPrinting::sheetHoldsAnswersAndTextsInOrder_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QList<int>>("texts");
    QTest::newRow("cough and high temperature")
        << QList<int>{0, 0} << QStringList{QStringLiteral("Да"), QStringLiteral("Высокая")}
        << QList<int>{0, 1, 2};
    QTest::newRow("answers untouched")
        << QList<int>{1, 1} << QStringList{QStringLiteral("Нет"), QStringLiteral("Нормальная")}
        << QList<int>{0, 3};
}

void TestPrinting::sheetHoldsAnswersAndTextsInOrder()
{
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, chosen);
    QFETCH(QList<int>, texts);
    if (!HavePoppler())
        QSKIP("pdftotext and pdftoppm (poppler-utils) are missing");
    showResults(answers);
    // A rebuild of the question page while the results show sets its answers back; the sheet
    // keeps those the results were made of.
    ProgramWorld::activate();
    const QString pdf = TestFile(QStringLiteral("Рекомендации.pdf"));
    Form1->SaveRecommendationsPdf(pdf);
    QVERIFY(world_->boxes.errors.isEmpty());

    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    QStringList expected{QStringLiteral("Рекомендации")};
    expected << QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    for (int i = 0; i < Questions.size(); ++i)
        expected << Questions[i] << chosen[i];
    for (int index : texts)
        expected << ResultsTexts[index];
    expected << QStringLiteral("Страница 1 из 1");
    VERIFY_IN_ORDER(pages[0], expected);
    for (int index = 0; index < ResultsTexts.size(); ++index) {
        if (!texts.contains(index))
            QVERIFY(!pages[0].contains(ResultsTexts[index].simplified()));
    }

    // Page 1 drawn as a picture: an A4 page, with ink on it.
    const QString picture = TestFile(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
         QStringLiteral("-singlefile"), pdf, picture});
    const QImage page(picture + QStringLiteral(".png"));
    QCOMPARE(page.size(), QSize(595, 842));
    int dark = 0;
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x)
            dark += qGray(grey.pixel(x, y)) < 128;
    }
    QVERIFY(dark > 1000);
}

// 255 questions and 255 texts of one line each, worked out by hand. A4 is 297 mm high; less the
// margins of 20 mm that leaves 257 mm, 728.5 pt. A row is the cell of Tahoma 11 pt, 1.207 em
// (win ascent 2049 plus win descent 423 over 2048 units), 13.28 pt: 54 rows, the last two the
// foot, so 52 rows of content. Page 1: heading 2 rows, date 1, the empty row before the first
// question 1, then 24 questions of 2 rows (question, answer). Pages 2 to 9: 26 questions each,
// 232 in all. Page 10: the last 23 (46 rows), then 3 texts of 2 rows (empty row, text). Pages 11
// to 19: 26 texts each (the empty row before the first left out: 1 + 25 * 2 = 51 rows), 237 in
// all; page 20: the last 18. 20 pages.
void TestPrinting::longQuestionnaireFillsTheExpectedPages()
{
    if (!HavePoppler())
        QSKIP("pdftotext and pdftoppm (poppler-utils) are missing");
    GuiTestWorld world;
    SheetContent sheet;
    sheet.made = QDateTime(QDate(2026, 12, 16), QTime(9, 5));
    for (int i = 1; i <= 255; ++i) {
        sheet.answers.append(
            {QStringLiteral("Вопрос %1").arg(i), QStringLiteral("Ответ %1").arg(i)});
        sheet.texts.append(QStringLiteral("Рекомендация %1").arg(i));
    }
    int pages = 0;
    const QString pdf = WritePdf(sheet, QStringLiteral("long.pdf"), &pages);
    QCOMPARE(pages, 20);
    QCOMPARE(PdfPageCount(pdf), 20);
    const QStringList text = PdfPages(pdf);
    QCOMPARE(text.size(), 20);
    for (int page = 0; page < 20; ++page) {
        QVERIFY2(text[page].endsWith(QStringLiteral("Страница %1 из 20").arg(page + 1)),
                 qPrintable(text[page].right(80)));
    }
    QVERIFY(text[0].startsWith(QStringLiteral("Рекомендации 16.12.2026 09:05 Вопрос 1 Ответ 1")));
    const auto firstOn = [&](int page) { return text[page].section(QLatin1Char(' '), 0, 1); };
    QCOMPARE(firstOn(1), QStringLiteral("Вопрос 25"));
    QCOMPARE(firstOn(9), QStringLiteral("Вопрос 233"));
    QVERIFY(text[9].contains(QStringLiteral("Ответ 255 Рекомендация 1 Рекомендация 2 "
                                            "Рекомендация 3 Страница 10")));
    QCOMPARE(firstOn(10), QStringLiteral("Рекомендация 4"));
    QCOMPARE(firstOn(19), QStringLiteral("Рекомендация 238"));
    QStringList all;
    for (int i = 1; i <= 255; ++i)
        all << QStringLiteral("Вопрос %1 Ответ %1").arg(i);
    for (int i = 1; i <= 255; ++i)
        all << QStringLiteral("Рекомендация %1 ").arg(i);
    VERIFY_IN_ORDER(text.join(QLatin1Char(' ')), all);
}

void TestPrinting::longTextsBreakBetweenLines()
{
    if (!HavePoppler())
        QSKIP("pdftotext and pdftoppm (poppler-utils) are missing");
    GuiTestWorld world;
    SheetContent sheet;
    sheet.made = QDateTime::currentDateTime();
    QStringList expected;
    for (int i = 1; i <= 255; ++i) {
        sheet.answers.append({QStringLiteral("Вопрос %1: как давно и как сильно это вас "
                                             "беспокоит, и что вы уже принимали?")
                                  .arg(i),
                              QStringLiteral("Ответ %1").arg(i)});
        expected << sheet.answers.last().question << sheet.answers.last().answer;
    }
    for (int i = 1; i <= 255; ++i) {
        QString text = QStringLiteral("Рекомендация %1:").arg(i);
        for (int word = 0; word < 20 + i % 60; ++word)
            text += QStringLiteral(" пейте тёплое питьё и отдыхайте");
        sheet.texts.append(text);
        expected << text;
    }
    // One word too long for a line is wrapped within it.
    sheet.texts.append(QString(400, u'ж'));
    int pages = 0;
    const QString pdf = WritePdf(sheet, QStringLiteral("long.pdf"), &pages);
    QVERIFY(pages > 20);
    QCOMPARE(PdfPageCount(pdf), pages);
    QStringList text = PdfPages(pdf);
    QCOMPARE(text.size(), pages);
    for (int page = 0; page < pages; ++page) {
        QVERIFY(text[page].endsWith(QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages)));
        text[page].chop(QStringLiteral("Страница %1 из %2").arg(page + 1).arg(pages).size());
    }
    VERIFY_IN_ORDER(text.join(QLatin1Char(' ')), expected);
    // Every word within the margins of 20 mm (56.7 pt) of the 595 x 842 pt page: no line runs
    // off a page or into its foot's margin.
    const QList<QRectF> boxes = WordBoxes(pdf);
    QVERIFY(boxes.size() > 10000);
    const QRectF area(QPointF(56.0, 56.0), QPointF(595.3 - 56.0, 841.9 - 56.0));
    for (const QRectF& box : boxes)
        QVERIFY2(area.contains(box), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                    .arg(box.left())
                                                    .arg(box.top())
                                                    .arg(box.right())
                                                    .arg(box.bottom())));
}

void TestPrinting::saveOffersTheDocumentsFolderAndCancelWritesNothing()
{
    showResults({0, 0});
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", TestFolderPath().toUtf8());
    qputenv("XDG_CONFIG_HOME", TestFile(QStringLiteral(".config")).toUtf8());
    QVERIFY(QDir(TestFolderPath()).mkdir(QStringLiteral("Documents")));
    QString offered;
    AnswerFileDialog({QString()}, &offered);
    Form1->SavePdfItem->trigger();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");

    const QRegularExpression name(
        QStringLiteral(R"(^Рекомендации (\d\d\d\d-\d\d-\d\d \d\d-\d\d)\.pdf$)"));
    const QFileInfo file(offered);
    QCOMPARE(file.absolutePath(), TestFile(QStringLiteral("Documents")));
    const QRegularExpressionMatch match = name.match(file.fileName());
    QVERIFY2(match.hasMatch(), qPrintable(file.fileName()));
    const QDateTime when =
        QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH-mm"));
    QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(QDir(TestFile(QStringLiteral("Documents"))).entryList(QDir::Files), QStringList());
    QVERIFY(world_->boxes.errors.isEmpty());
    QVERIFY(world_->boxes.questions.isEmpty());
}

void TestPrinting::existingFileIsReplacedOnlyWhenConfirmed_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("replace") << QList<int>{0} << true;
    QTest::newRow("cancel") << QList<int>{1} << false;
}

void TestPrinting::existingFileIsReplacedOnlyWhenConfirmed()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, replaced);
    showResults({0, 0});
    const QString path = TestFile(QStringLiteral("old.pdf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    world_->boxes.answers = answers;
    // Not replaced, the dialog comes back for another name; cancelled there.
    AnswerFileDialog(replaced ? QStringList{path} : QStringList{path, QString()});
    Form1->SavePdfItem->trigger();
    QCOMPARE(world_->boxes.questions,
             QStringList{QStringLiteral("Файл «%1» уже существует. Заменить его?")
                             .arg(QDir::toNativeSeparators(path))});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.read(5) == "%PDF-", replaced);
    QCOMPARE(QDir(TestFolderPath()).entryList({QStringLiteral("old.pdf*")}, QDir::Files),
             QStringList{QStringLiteral("old.pdf")});
    QVERIFY(world_->boxes.errors.isEmpty());
}

void TestPrinting::noPrinterOffersThePdf()
{
    showResults({0, 0});
    world_->boxes.answers = {1};
    Form1->PrintItem->trigger();
    QCOMPARE(world_->boxes.questions,
             QStringList{QStringLiteral("Принтер не установлен. Рекомендации можно сохранить в "
                                        "PDF-файл и напечатать позже.")});
    // Chosen, "Сохранить в PDF…" asks for the file.
    world_->boxes.answers = {0};
    const QString path = TestFile(QStringLiteral("instead.pdf"));
    AnswerFileDialog({path});
    Form1->PrintItem->trigger();
    QVERIFY(QFile::exists(path));
    QVERIFY(world_->boxes.errors.isEmpty());
}

QMap<QString, QByteArray> TestPrinting::FolderContent()
{
    QMap<QString, QByteArray> content;
    const QDir folder(TestFolderPath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(folder.filePath(name));
        content[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unread>");
    }
    return content;
}

// A PDF file never replaces what the program reads: the questionnaire's four files, what a save
// keeps beside them, or a link to any of them. Nothing is written and the message says why.
void TestPrinting::questionnaireFilesAreNeverReplaced_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("linkTo");
    for (const char* name : {"List.txt", "textsFile.txt", "about.txt", "button.png"})
        QTest::newRow(name) << name << QString();
    QTest::newRow("link to List.txt") << "Рекомендации.pdf"
                                      << "List.txt";
    QTest::newRow("link to a link to textsFile.txt") << "ещё.pdf"
                                                     << "Рекомендации.pdf";
    // A folder on a file share may not tell cases apart.
    QTest::newRow("another case") << "LIST.TXT" << QString();
    QTest::newRow("the save's marker") << ".symptra-save" << QString();
    QTest::newRow("a save's temporary file") << ".List.txt.symptra-a1B2c3.tmp" << QString();
}

void TestPrinting::questionnaireFilesAreNeverReplaced()
{
    QFETCH(QString, name);
    QFETCH(QString, linkTo);
    showResults({0, 0});
    QFile about(TestFile(QStringLiteral("about.txt")));
    QVERIFY(about.open(QIODevice::WriteOnly));
    about.write("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    about.close();
    if (!linkTo.isEmpty()) {
        // The second link leads through the first, made here to textsFile.txt.
        if (linkTo == QStringLiteral("Рекомендации.pdf"))
            QVERIFY(QFile::link(QStringLiteral("textsFile.txt"), TestFile(linkTo)));
        QVERIFY(QFile::link(linkTo, TestFile(name)));
    }
    const QMap<QString, QByteArray> before = FolderContent();
    const QString path = TestFile(name);
    RunGuarded([&] { Form1->SaveRecommendationsPdf(path); });
    QCOMPARE(world_->boxes.errors,
             QStringList{QStringLiteral("Файл «%1» — файл опросника, его нельзя заменить. "
                                        "Выберите другое имя.")
                             .arg(QDir::toNativeSeparators(path))});
    QCOMPARE(FolderContent(), before);
}

// In the file dialog the refusal comes before the question whether to replace the file, and the
// dialog comes back for another name.
void TestPrinting::fileDialogComesBackAfterAQuestionnaireFile()
{
    showResults({0, 0});
    const QMap<QString, QByteArray> before = FolderContent();
    AnswerFileDialog({TestFile(QStringLiteral("List.txt")), QString()});
    Form1->SavePdfItem->trigger();
    QCOMPARE(world_->boxes.errors.size(), 1);
    QVERIFY(world_->boxes.questions.isEmpty());
    QCOMPARE(FolderContent(), before);
}

void TestPrinting::printingIntoAFileRefusesTheQuestionnaire_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("List.txt") << "List.txt" << true;
    QTest::newRow("another file") << "Рекомендации.pdf" << false;
}

// Qt's own print dialog prints into a file when told to; that file is refused as the PDF file of
// "Сохранить в PDF…" is, before anything is printed.
void TestPrinting::printingIntoAFileRefusesTheQuestionnaire()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    showResults({0, 0});
    const QString path = TestFile(name);
    const QMap<QString, QByteArray> before = FolderContent();
    // The dialog told to print into the file; Qt's question whether to replace it answered yes.
    auto* timer = new QTimer(Form1);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->button(QMessageBox::Yes)->click();
            return;
        }
        if (!modal || !modal->isVisible() || !modal->inherits("QPrintDialog"))
            return;
        for (auto* printers : modal->findChildren<QComboBox*>()) {
            const int pdf = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
            if (pdf >= 0)
                printers->setCurrentIndex(pdf);
        }
        if (auto* file = modal->findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(path);
        timer->stop();
        timer->deleteLater();
        static_cast<QDialog*>(modal)->accept();
    });
    timer->start();
    RunGuarded([] {
        Form1->ReportPrinting(
            printing::PrintWithDialog(Form1, QStringLiteral("Печать"), Form1->recommendations()));
    });
    if (refused) {
        QCOMPARE(world_->boxes.errors,
                 QStringList{QStringLiteral("Файл «%1» — файл опросника, его нельзя заменить. "
                                            "Выберите другое имя.")
                                 .arg(QDir::toNativeSeparators(path))});
        QCOMPARE(FolderContent(), before);
    } else {
        QCOMPARE(world_->boxes.errors, QStringList());
        QVERIFY(PdfPages(path).join(QLatin1Char(' ')).contains(QStringLiteral("Рекомендации")));
    }
}

void TestPrinting::failuresAreReportedAndLeaveNoFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("message");
    // No one, root included, creates files in /proc.
    QTest::newRow("folder not writable")
        << "/proc" << false
        << "Не удалось сохранить файл «%1/Рекомендации.pdf»: в папку «%1» нельзя записать.";
    QTest::newRow("disk full") << "" << true << "Не удалось записать файл «%1/Рекомендации.pdf».";
}

void TestPrinting::failuresAreReportedAndLeaveNoFile()
{
    QFETCH(QString, folder);
    QFETCH(bool, fullDisk);
    QFETCH(QString, message);
    showResults({0, 0});
    if (folder.isEmpty())
        folder = TestFolderPath();
    const QString path = folder + QStringLiteral("/Рекомендации.pdf");
    const QStringList before = QDir(folder).entryList(QDir::Files);
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (fullDisk)
            limit = std::make_unique<FileSizeLimit>(1000);
        RunGuarded([&] { Form1->SaveRecommendationsPdf(path); });
    }
    QCOMPARE(world_->boxes.errors, QStringList{message.arg(folder)});
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(folder).entryList(QDir::Files), before);
}

void TestPrinting::failedPrintIsReported()
{
    showResults({0, 0});
    RunGuarded([&] {
        Form1->ReportPrinting(printing::PrintToFile(QStringLiteral("/proc/Рекомендации.pdf"),
                                                    Form1->recommendations()));
    });
    QCOMPARE(world_->boxes.errors,
             QStringList{QStringLiteral(
                 "Не удалось напечатать рекомендации в файл «/proc/Рекомендации.pdf».")});
}

// Without its printing module, "Печать…" says so and does nothing else. A process loads the module
// once, so the case runs in a copy of this test of its own, with the module moved away meanwhile.
void TestPrinting::missingModuleIsReported()
{
    const QString withoutModule = QStringLiteral("SYMPTRA_TEST_WITHOUT_PRINTING_MODULE");
    if (!qEnvironmentVariableIsSet(withoutModule.toLatin1().constData())) {
        const QString module =
            QCoreApplication::applicationDirPath() + QStringLiteral("/symptra-printing.so");
        const QString aside = module + QStringLiteral(".aside");
        QVERIFY(QFile::rename(module, aside));
        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(withoutModule, QStringLiteral("1"));
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("missingModuleIsReported")});
        const bool finished = copy.waitForFinished(120000);
        QVERIFY(QFile::rename(aside, module));
        QVERIFY(finished);
        QVERIFY2(copy.exitCode() == 0, copy.readAll().constData());
        return;
    }
    showResults({0, 0});
    Form1->PrintItem->trigger();
    QCOMPARE(world_->boxes.errors,
             QStringList{QStringLiteral("Не найден модуль печати «symptra-printing» из этой версии "
                                        "программы. Переустановите программу.")});
    QVERIFY(world_->boxes.questions.isEmpty());
}

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"

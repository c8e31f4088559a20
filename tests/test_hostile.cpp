// Hostile files through the windows: the question page, the results page, the editor's loading
// and its condition rows, and the About window, each run on files that are garbage, huge, at the
// limits of the format or not files at all. Every step either shows the content or exactly one
// error box, and none crashes or hangs (Qt Test's watchdog ends a step that never returns).
// The big files are made here rather than kept in the repository. Last, the editor's save while
// the other edition reads one of its files.

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "editortesttools.h"
#include "kit/autolabel.h"
#include "kit/memo.h"
#include "kit/pagecontrol.h"
#include "mainwindowtesttools.h"
#include "textreader.h"

#include <QElapsedTimer>

#include <random>

namespace {

// What a step may show: its content (""), exactly this error, or either of the two ("*").
const QString Either = QStringLiteral("*");

QByteArray Garbage(int size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

QByteArray Repeated(const QByteArray& piece, int times)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

// A single line of a megabyte: Cyrillic words that wrap at their blanks, then a run of a million
// characters that offers no break at all (Qt's own wrapping took half a minute over it).
QByteArray MegabyteLine()
{
    return Repeated(QStringLiteral("очень длинная строка ").toUtf8(), 1000) +
           QByteArray(1000000, 'x');
}

void Put(const QString& name, const QByteArray& bytes)
{
    QFile file(TestFile(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The three text files of one case; a null array leaves the sound fixture in place.
struct HostileFiles {
    QByteArray list, texts, about;
};

HostileFiles Make(const QString& kind)
{
    if (kind == QLatin1String("binary garbage"))
        return {"Q" + Garbage(65536, 1), "Q" + Garbage(65536, 2), Garbage(65536, 3)};
    if (kind == QLatin1String("garbage after the counts"))
        return {"255\r\n" + Garbage(65536, 4), "255\r\n" + Garbage(65536, 5), {}};
    if (kind == QLatin1String("255 questions of 255 empty answers")) {
        QByteArray list = "255\r\n";
        for (int i = 0; i < 255; ++i)
            list += "Вопрос " + QByteArray::number(i) + "\r\n" + QByteArray(254, ';') + "\r\n";
        const QByteArray codes = Repeated("254 ", 255) + "\r\n";
        return {list, "2\r\nпервый\r\n" + codes + "второй\r\n" + codes, {}};
    }
    if (kind == QLatin1String("256 answers"))
        return {"1\r\nВопрос\r\n" + QByteArray(255, ';') + "\r\n", {}, {}};
    if (kind == QLatin1String("1 MB line")) {
        const QByteArray line = MegabyteLine();
        return {"1\r\n" + line + "\r\nда;" + line + "\r\n", "1\r\n" + line + "\r\n-1 \r\n",
                "О\r\n1\r\n" + line + "\r\n\r\n" + line + "\r\n"};
    }
    if (kind == QLatin1String("count 256"))
        return {"256\r\nвопрос\r\nда;нет\r\n", "256\r\nтекст\r\n0 \r\n", {}};
    if (kind == QLatin1String("count -1"))
        return {"-1\r\nвопрос\r\nда;нет\r\n", "-1\r\nтекст\r\n-1 \r\n", {}};
    if (kind == QLatin1String("codes beyond every answer"))
        return {"2\r\nпервый\r\nда;нет\r\nвторой\r\nда;нет\r\n",
                "3\r\nбольшие\r\n1000 -1000 \r\nкрайние\r\n2147483647 -2147483648 \r\n"
                "или\r\n-2 -300 \r\n",
                {}};
    if (kind == QLatin1String("invalid UTF-8")) {
        static const char raw[] =
            "\xFF\xFE\xC0\x80\x80\xE2\x82 \xED\xA0\x80\xF4\x90\x80\x80 \0 end";
        const QByteArray bad(raw, sizeof raw - 1);
        return {"2\r\n" + bad + "\r\n" + bad + ";" + bad + "\r\n\xC3\r\n\xC3;\xC3\r\n",
                "1\r\n" + bad + "\r\n-1 -1 \r\n", bad + "\r\n" + bad + "\r\n" + bad + "\r\n"};
    }
    return {};
}

} // namespace

class TestHostile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void windowsSurvive_data();
    void windowsSurvive();
    void saveWhileTheOtherEditionReads();

private:
    // Runs one step and checks what it showed: nothing but its content, or exactly one error.
    // Returns whether it showed an error.
    bool step(const char* what, const QString& expected, const std::function<void()>& action);

    MessageCapture* boxes_ = nullptr;
};

void TestHostile::initTestCase()
{
    InitGuiTestCase();
}

void TestHostile::cleanup()
{
    VerifyNoWindowLeft();
}

bool TestHostile::step(const char* what, const QString& expected,
                       const std::function<void()>& action)
{
    boxes_->clear();
    QElapsedTimer timer;
    timer.start();
    action();
    qInfo("%s: %lld ms", what, timer.elapsed());
    [&] {
        QVERIFY2(boxes_->errors.size() <= 1, qPrintable(boxes_->errors.join(QLatin1String(" | "))));
        QVERIFY(boxes_->messages.isEmpty());
        if (expected != Either) {
            const QStringList shown = expected.isEmpty() ? QStringList() : QStringList{expected};
            QCOMPARE(boxes_->errors, shown);
        }
    }();
    return !boxes_->errors.isEmpty();
}

void TestHostile::windowsSurvive_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pageError");
    QTest::addColumn<QString>("resultsError");
    QTest::addColumn<QString>("editorError");
    QTest::addColumn<QString>("aboutError");

    const QString bad = QStringLiteral("Invalid numeric input.");
    const QString denied = QStringLiteral("File access denied.");
    const QString tooMany = QStringLiteral("Строка делится больше чем на 255 частей.");
    QTest::newRow("binary garbage") << "binary garbage" << bad << bad << bad << "";
    QTest::newRow("garbage after the counts") << "garbage after the counts"
                                              << "" << Either << Either << "";
    QTest::newRow("255 questions of 255 empty answers") << "255 questions of 255 empty answers"
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "";
    QTest::newRow("256 answers") << "256 answers" << tooMany << "" << tooMany << "";
    QTest::newRow("1 MB line") << "1 MB line"
                               << ""
                               << ""
                               << ""
                               << "";
    QTest::newRow("count 256") << "count 256"
                               << ""
                               << ""
                               << ""
                               << "";
    QTest::newRow("count -1") << "count -1"
                              << ""
                              << ""
                              << ""
                              << "";
    QTest::newRow("codes beyond every answer") << "codes beyond every answer"
                                               << ""
                                               << ""
                                               << ""
                                               << "";
    QTest::newRow("invalid UTF-8") << "invalid UTF-8"
                                   << ""
                                   << ""
                                   << ""
                                   << "";
    QTest::newRow("directories") << "directories" << denied << denied << denied << denied;
}

void TestHostile::windowsSurvive()
{
    QFETCH(QString, kind);
    QFETCH(QString, pageError);
    QFETCH(QString, resultsError);
    QFETCH(QString, editorError);
    QFETCH(QString, aboutError);

    ProgramWorld world;
    boxes_ = &world.boxes;

    PutFixture(QStringLiteral("button.png"), QStringLiteral("button.png"));
    PutFixture(QStringLiteral("results/List.txt"), QStringLiteral("List.txt"));
    PutFixture(QStringLiteral("results/textsFile.txt"), QStringLiteral("textsFile.txt"));
    QVERIFY(QFile::copy(QStringLiteral(SYMPTRA_FIXTURES "/about/six.txt"),
                        TestFile(QStringLiteral("about.txt"))));
    if (kind == QLatin1String("directories")) {
        for (const char* name : {"List.txt", "textsFile.txt", "about.txt"}) {
            QVERIFY(QFile::remove(TestFile(QLatin1String(name))));
            QVERIFY(QDir(TestFolderPath()).mkdir(QLatin1String(name)));
        }
    }
    const HostileFiles files = Make(kind);
    if (!files.list.isNull())
        Put(QStringLiteral("List.txt"), files.list);
    if (!files.texts.isNull())
        Put(QStringLiteral("textsFile.txt"), files.texts);
    if (!files.about.isNull())
        Put(QStringLiteral("about.txt"), files.about);

    CreateForms(Edition::Administrator, TestQuestionnaireFolder(), world.screen());

    // The question page, built as the window is shown.
    if (!step("question page", pageError, [] { Form1->show(); })) {
        QCOMPARE(Form1->QuestRows.size(), static_cast<std::size_t>(Form1->QuestData.n));
        for (std::size_t i = 0; i < Form1->QuestRows.size(); ++i)
            QCOMPARE(static_cast<std::size_t>(Form1->QuestRows[i].Combo->count()),
                     Form1->QuestData.questions[i].answers.size());
        QVERIFY(Form1->RecommendImage);
    }
    if (QTest::currentTestFailed())
        return;

    // The results page, opened as a click on "Рекомендации" opens it.
    if (!step("results page", resultsError,
              [] { RunGuarded([] { Form1->CheckAnswer(Form1->RecommendImage); }); })) {
        QCOMPARE(Form1->PageControl1->currentIndex(), 1);
        QVERIFY(Form1->BackImage);
        QCOMPARE(Form1->Notes->lines().size() % 2, 0);
    }
    if (QTest::currentTestFailed())
        return;

    // The editor loads both files as it is shown, then builds the rows of the first and the last
    // text.
    if (!step("editor", editorError, [] { Form2->show(); })) {
        QCOMPARE(QuestionsList()->count(), static_cast<int>(EditQuests.n));
        QCOMPARE(TextsList()->count(), static_cast<int>(EditTexts.n));
    }
    if (QTest::currentTestFailed())
        return;
    for (const int text : {0, TextsList()->count() - 1}) {
        if (text < 0 || text >= static_cast<int>(EditTexts.texts.size()))
            continue;
        step("condition rows", QString(), [text] { Pick(TextsList(), text); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(CondRows.size(), EditQuests.questions.size());
        QVERIFY(ConfirmButton);
    }
    Form2->hide();

    // The About window reads about.txt as it is shown.
    if (!step("about window", aboutError, [] { Form3->show(); }))
        QVERIFY(!Form3->Title->caption().isNull());
}

// The other edition reading textsFile.txt just as "Применить" is pressed: one error box, and
// both files stay as they were. (A reader's lock refuses a save from any process, this one too.)
void TestHostile::saveWhileTheOtherEditionReads()
{
    ProgramWorld world;
    PutFixture(QStringLiteral("results/List.txt"), QStringLiteral("List.txt"));
    PutFixture(QStringLiteral("results/textsFile.txt"), QStringLiteral("textsFile.txt"));
    const QByteArray list = ReadBytes(QStringLiteral("List.txt"));
    const QByteArray texts = ReadBytes(QStringLiteral("textsFile.txt"));

    CreateForms(Edition::Administrator, TestQuestionnaireFolder());
    Form2->show();
    QVERIFY(world.boxes.errors.isEmpty());
    {
        TextReader otherEdition(TestQuestionnaireFolder().textsFile());
        Click("Button5");
    }
    QCOMPARE(world.boxes.errors, QStringList{QStringLiteral("I/O error 32.")});
    QCOMPARE(ReadBytes(QStringLiteral("List.txt")), list);
    QCOMPARE(ReadBytes(QStringLiteral("textsFile.txt")), texts);
    QCOMPARE(QDir(TestFolderPath()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("List.txt"), QStringLiteral("textsFile.txt")}));
}

QTEST_MAIN(TestHostile)
#include "test_hostile.moc"

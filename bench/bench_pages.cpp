// The questionnaire window at its limits, each beside plain Qt doing the same amount of work:
// - the question page for 255 questions of 10 answers made anew (the previous build destroyed
//   first),
//   against the same number of plain labels, lists and picture labels;
// - the results page for 255 texts with 255 condition codes each, against reading and matching
//   the same file into a plain text box with a picture label under it;
// - start-up with the sample questionnaire up to the first shown main window, against a bare
//   window with one label.
// Every case ends with the events processed, so that what the user would see is laid out.

#include "Unit1.h"
#include "forms.h"
#include "kit/fonts.h"
#include "kit/memo.h"
#include "kit/screens.h"
#include "startup.h"

#include "benchfolder.h"
#include "codepage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A screen wide enough that the window is not scaled.
const Screens& WideScreen()
{
    struct Wide : Screens {
        int primaryWidth() const override { return 1920; }
        QRect desktop() const override { return QRect(0, 0, 1920, 1080); }
        QRect workArea() const override { return desktop(); }
    };
    static const Wide screen;
    return screen;
}

} // namespace

namespace {

using namespace bench;

QString AdviceText(int text)
{
    return QStringLiteral("Совет номер %1: пейте больше тёплой жидкости, отдыхайте, проветривайте "
                          "комнату и вызовите врача, если температура держится дольше трёх дней.")
        .arg(text + 1);
}

// A working folder: the sample questionnaire, or the largest one the files can describe.
class Folder : public WorkingFolder {
public:
    explicit Folder(bool large)
    {
        for (const char* name : {"List.txt", "textsFile.txt", "about.txt", "button.png"})
            QFile::copy(QStringLiteral(SYMPTRA_SAMPLES "/") + QLatin1String(name),
                        QLatin1String(name));
        if (!large)
            return;
        WriteLargeQuestionList();
        // Every other text matches the untouched answers (the last one of each question).
        QStringList texts{QString::number(Count)};
        for (int t = 0; t < Count; ++t) {
            QString codes;
            for (int q = 0; q < Count; ++q)
                codes += QString::number(q == 0 ? (t % 2 ? 0 : Answers - 1) : -1) + u' ';
            texts << AdviceText(t) << codes;
        }
        WriteFile(QStringLiteral("textsFile.txt"), texts);
    }
};

void QuestionPage(benchmark::State& state)
{
    Folder folder(true);
    // Two lists that differ in their first question, taken in turn, so that every showing makes
    // the page anew (a showing from the list the page stands on keeps it).
    QFile::copy(QStringLiteral("List.txt"), QStringLiteral("List-1.txt"));
    QStringList changed{QString::number(Count)};
    for (int q = 0; q < Count; ++q)
        changed << QuestionText(q) + (q == 0 ? QStringLiteral(" Ещё раз.") : QString())
                << AnswerItems(q).join(QLatin1Char(';'));
    WriteFile(QStringLiteral("List-2.txt"), changed);
    TForm1 window(Edition::Administrator, QuestionnaireFolder(), WideScreen());
    window.show();
    QApplication::processEvents();
    bool second = false;
    for (auto _ : state) {
        state.PauseTiming();
        second = !second;
        QFile::remove(QStringLiteral("List.txt"));
        QFile::copy(second ? QStringLiteral("List-2.txt") : QStringLiteral("List-1.txt"),
                    QStringLiteral("List.txt"));
        state.ResumeTiming();
        window.FormShow(&window);
        QApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(window.QuestRows.size());
}
BENCHMARK(QuestionPage)->Unit(benchmark::kMillisecond);

void QuestionPageBaseline(benchmark::State& state)
{
    Folder folder(true);
    QScrollArea box;
    box.resize(841, 921);
    auto* page = new QWidget;
    page->resize(841, Count * 70 + 100);
    box.setWidget(page);
    box.show();
    const QPixmap plate(QStringLiteral("button.png"));
    std::vector<QWidget*> controls;
    for (auto _ : state) {
        for (QWidget* control : controls)
            delete control;
        controls.clear();
        for (int q = 0; q < Count; ++q) {
            auto* label = new QLabel(QuestionText(q), page);
            label->setWordWrap(true);
            label->setGeometry(32, 20 + q * 70, 645, label->heightForWidth(645));
            label->show();
            auto* image = new QLabel(page);
            image->setPixmap(plate);
            image->setScaledContents(true);
            image->setGeometry(700, 20 + q * 70, 124, 40);
            image->show();
            auto* combo = new QComboBox(page);
            combo->addItems(AnswerItems(q));
            combo->setCurrentIndex(Answers - 1);
            combo->setGeometry(708, 26 + q * 70, 105, 22);
            combo->show();
            controls.insert(controls.end(), {label, image, combo});
        }
        auto* image = new QLabel(page);
        image->setPixmap(plate);
        image->setGeometry(700, 20 + Count * 70, 124, 40);
        image->show();
        auto* caption = new QLabel(QStringLiteral("Рекомендации"), page);
        caption->move(710, 30 + Count * 70);
        caption->show();
        controls.insert(controls.end(), {image, caption});
        QApplication::processEvents();
    }
    for (QWidget* control : controls)
        delete control;
}
BENCHMARK(QuestionPageBaseline)->Unit(benchmark::kMillisecond);

void ResultsPage(benchmark::State& state)
{
    Folder folder(true);
    TForm1 window(Edition::Administrator, QuestionnaireFolder(), WideScreen());
    window.createUnseenControls();
    window.show();
    window.FormShow(&window);
    window.CheckAnswer(&window);
    QApplication::processEvents();
    for (auto _ : state) {
        window.TabSheet2Show(&window);
        QApplication::processEvents();
    }
    state.counters["lines"] = window.Notes->lineCount();
}
BENCHMARK(ResultsPage)->Unit(benchmark::kMillisecond);

void ResultsPageBaseline(benchmark::State& state)
{
    Folder folder(true);
    QScrollArea box;
    box.resize(841, 921);
    auto* page = new QWidget;
    page->resize(841, 3000);
    box.setWidget(page);
    box.show();
    auto* notes = new QPlainTextEdit(page);
    notes->setReadOnly(true);
    notes->setGeometry(28, 16, 801, 2000);
    notes->show();
    const TArrInt chosen(Count, Answers - 1);
    std::unique_ptr<QLabel> image;
    std::unique_ptr<QLabel> caption;
    for (auto _ : state) {
        textList texts;
        ReadTextList(texts, Count);
        QString shown;
        for (const tex& text : texts.texts) {
            if (TextMatches(text.answers, chosen, Count))
                shown += QString::fromStdU16String(text.text) + QStringLiteral("\n\n");
        }
        notes->setPlainText(shown);
        image = std::make_unique<QLabel>(page);
        image->setPixmap(QPixmap(QStringLiteral("button.png")));
        image->setGeometry(700, 2040, 124, 40);
        image->show();
        caption = std::make_unique<QLabel>(QStringLiteral("Назад"), page);
        caption->move(740, 2050);
        caption->show();
        QApplication::processEvents();
    }
}
BENCHMARK(ResultsPageBaseline)->Unit(benchmark::kMillisecond);

void StartUp(benchmark::State& state)
{
    Folder folder(false);
    for (auto _ : state) {
        CreateForms(Edition::Administrator, QuestionnaireFolder(), WideScreen());
        ShowMainWindow();
        QApplication::processEvents();
        DestroyForms();
    }
}
BENCHMARK(StartUp)->Unit(benchmark::kMillisecond);

void StartUpBaseline(benchmark::State& state)
{
    Folder folder(false);
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(850, 970);
        auto* label = new QLabel(QStringLiteral("Данные пациента"), window.get());
        label->move(32, 13);
        window->show();
        QApplication::processEvents();
    }
}
BENCHMARK(StartUpBaseline)->Unit(benchmark::kMillisecond);

// The offscreen platform warns about every fixed-size window and every raise.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The first showing in a fresh process, where fonts, style and caches are still cold: the
// benchmark starts itself again for each run, and that process measures from just after the
// application object exists to its first window shown and painted.
constexpr const char* ColdRun = "SYMPTRA_BENCH_COLD";

qint64 ColdStartUp(const QByteArray& kind)
{
    Folder folder(false);
    QElapsedTimer timer;
    timer.start();
    QApplication::setStyle(QStringLiteral("Fusion"));
    std::unique_ptr<QWidget> bare;
    if (kind == "program") {
        RegisterFonts();
        SetCodePageFromLocale();
        CreateForms(Edition::Administrator, QuestionnaireFolder(), WideScreen());
        ShowMainWindow();
    } else {
        bare = std::make_unique<QWidget>();
        bare->resize(850, 970);
        auto* label = new QLabel(QStringLiteral("Данные пациента"), bare.get());
        label->move(32, 13);
        bare->show();
    }
    QApplication::processEvents();
    const qint64 elapsed = timer.nsecsElapsed();
    DestroyForms();
    return elapsed;
}

void ColdStartUpRuns(benchmark::State& state, const char* kind)
{
    for (auto _ : state) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(ColdRun), QLatin1String(kind));
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(), {});
        if (!run.waitForFinished(60000))
            qFatal("cold start-up run did not finish");
        const qint64 nanoseconds = run.readAllStandardOutput().trimmed().toLongLong();
        state.SetIterationTime(static_cast<double>(nanoseconds) / 1e9);
    }
}
BENCHMARK_CAPTURE(ColdStartUpRuns, StartUpCold, "program")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColdStartUpRuns, StartUpColdBaseline, "bare")
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietOffscreenWarnings);
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(ColdRun)) {
        std::printf("%lld\n", static_cast<long long>(ColdStartUp(qgetenv(ColdRun))));
        return 0;
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    RegisterFonts();
    SetCodePage("UTF-8");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

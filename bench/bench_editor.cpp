// The block editor at its limits: 255 questions of 10 answers and 255 texts. Loading both files,
// and choosing a text, which builds 255 condition rows, beside the same number of plain Qt
// widgets (a label and two lists with the same items per row) created and destroyed the same way.

#include "Unit2.h"
#include "forms.h"
#include "kit/editcombo.h"
#include "kit/fonts.h"

#include "benchfolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

using namespace bench;

// A working folder holding the largest questionnaire the files can describe.
class LargeQuestionnaire : public WorkingFolder {
public:
    LargeQuestionnaire()
    {
        WriteLargeQuestionList();
        QStringList texts{QString::number(Count)};
        for (int t = 0; t < Count; ++t) {
            QString codes;
            // "Не важно", "И" and "Или" in turn, over all answers.
            for (int q = 0; q < Count; ++q) {
                const int answer = (t + q) % Answers;
                const int code = q % 3 == 0 ? -1 : q % 3 == 1 ? answer : -answer - 2;
                codes += QString::number(code) + QLatin1Char(' ');
            }
            texts << QStringLiteral("Совет номер %1").arg(t + 1) << codes;
        }
        WriteFile(QStringLiteral("textsFile.txt"), texts);
    }
};

void BM_EditorLoad(benchmark::State& state)
{
    LargeQuestionnaire files;
    TForm2 editor(nullptr, QuestionnaireFolder());
    editor.show();
    QApplication::processEvents();
    for (auto _ : state) {
        editor.FormShow(nullptr);
        QApplication::processEvents();
    }
    state.counters["questions"] = EditQuests.n;
    state.counters["texts"] = EditTexts.n;
}
BENCHMARK(BM_EditorLoad)->Unit(benchmark::kMillisecond);

void BM_EditorSelectText(benchmark::State& state)
{
    LargeQuestionnaire files;
    TForm2 editor(nullptr, QuestionnaireFolder());
    editor.show();
    editor.N2Click(nullptr);
    auto* texts = editor.findChild<EditCombo*>(QStringLiteral("Texts"));
    int next = 0;
    for (auto _ : state) {
        texts->selectItem(next);
        editor.TextsSelect(texts);
        // The event loop runs between two choices of the user.
        QApplication::processEvents();
        next = (next + 1) % Count;
    }
    state.counters["rows"] = static_cast<double>(CondRows.size());
}
BENCHMARK(BM_EditorSelectText)->Unit(benchmark::kMillisecond);

// The same widgets straight from Qt: a label and two lists per row, the previous rows destroyed.
void BM_PlainWidgetsBaseline(benchmark::State& state)
{
    QScrollArea window;
    auto* content = new QWidget;
    content->resize(665, 40 * Count);
    window.setWidget(content);
    window.resize(665, 351);
    window.show();
    const QStringList modes{QStringLiteral("Не важно"), QStringLiteral("И"), QStringLiteral("Или")};
    std::vector<QStringList> answers;
    for (int q = 0; q < Count; ++q)
        answers.push_back(AnswerItems(q));
    std::vector<QWidget*> rows;
    for (auto _ : state) {
        for (QWidget* widget : rows)
            delete widget;
        rows.clear();
        int y = 337;
        for (int q = 0; q < Count; ++q) {
            auto* label = new QLabel(QuestionText(q), content);
            label->setWordWrap(true);
            label->setGeometry(4, y, 462, label->heightForWidth(462));
            auto* answer = new QComboBox(content);
            answer->addItems(answers[static_cast<std::size_t>(q)]);
            answer->setGeometry(476, y, 98, 22);
            auto* mode = new QComboBox(content);
            mode->addItems(modes);
            mode->setGeometry(584, y, 58, 22);
            for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(answer),
                                    static_cast<QWidget*>(mode)}) {
                widget->show();
                rows.push_back(widget);
            }
            y += label->height() + 20;
        }
        QApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(rows.size() / 3);
}
BENCHMARK(BM_PlainWidgetsBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    RegisterFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

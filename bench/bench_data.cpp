// The data layer at its largest: 255 questions of 255 answers and 255 texts of 255 codes, read
// and written, each beside plain iostreams doing the same lines; and the matching of all texts.

#include "codepage.h"
#include "questionnaire.h"
#include "savefile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Shared input of the benchmarks: one directory with the large files, and the same content in
// memory for the writers. The constructor fills the lists first, writes them through the program's
// own writers, then reads the lines back, so that the baselines handle the very bytes the
// program's code does. Commit benchmarks write the same content over these files, so the sizes and
// the later reads stay the same.
struct Workspace {
    fs::path dir;
    fs::path listFile;
    fs::path textsFile;
    fs::path startupListFile; // the large list of bench/startup.py, read at every start-up
    questList quests;
    textList texts;
    std::vector<std::string> listLines; // the same content, already UTF-8, for the baselines
    std::vector<std::string> textsLines;

    Workspace()
    {
        // mkdtemp puts the chosen name over the six X in place, so the path has to be a writable
        // string and is read from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "symptra-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        listFile = dir / "List.txt";
        textsFile = dir / "textsFile.txt";

        // A fixed seed draws the same codes on each run of one build, so timings can be compared
        // between runs.
        std::mt19937 random(7);
        quests.n = 255;
        quests.questions.resize(255);
        for (int k = 0; k < 255; ++k) {
            quest& q = quests.questions[static_cast<std::size_t>(k)];
            // One digit, k % 10, keeps the question texts at one length: question 12 gets '2', as
            // does question 2.
            q.text = u"Вопрос номер " + std::u16string(1, static_cast<char16_t>(u'0' + k % 10)) +
                     u": как долго длится недомогание?";
            // The letter cycles through the 32 capitals from А to Я and the tail has 0 to 6
            // letters, so lengths vary: a = 40 gives 40 % 32 = 8, the letter И, and 40 % 7 = 5,
            // five ж.
            for (int a = 0; a < 255; ++a)
                q.answers.push_back(u"Ответ " +
                                    std::u16string(1, static_cast<char16_t>(u'А' + a % 32)) + u" " +
                                    std::u16string(static_cast<std::size_t>(a % 7), u'ж'));
        }
        texts.n = 255;
        texts.texts.resize(255);
        std::uniform_int_distribution<int> kind(0, 9), answer(0, 254);
        for (tex& t : texts.texts) {
            t.text = u"Рекомендация: обратитесь к участковому врачу и соблюдайте постельный режим.";
            for (int j = 0; j < 255; ++j) {
                const int k = kind(random);
                // Of ten kinds, 0 to 6 give -1 (the answer does not matter), 7 and 8 the answer's
                // own index, and 9 the index as -answer - 2. The shift by 2 keeps that last form
                // clear of -1 and of the plain indexes: answer 0 becomes -2, answer 3 becomes -5,
                // answer 254 becomes -256.
                t.answers.push_back(k < 7 ? -1 : k < 9 ? answer(random) : -answer(random) - 2);
            }
        }
        WriteQuestList(quests, listFile);
        startupListFile = dir / "StartupList.txt";
        WriteQuestList(startupList(), startupListFile);
        WriteTextList(texts, textsFile);
        // Has to follow the writes above, since the lines come from the finished files.
        listLines = linesOf(listFile);
        textsLines = linesOf(textsFile);
    }
    // Takes along what the benchmarks add to the directory, such as out.txt and
    // StartupList1251.txt.
    ~Workspace() { fs::remove_all(dir); }

    // What write_large() of bench/startup.py writes: Cyrillic words between ASCII digits.
    static questList startupList()
    {
        const auto number = [](int i) {
            const std::string digits = std::to_string(i);
            // Decimal digits are ASCII, so widening each char by itself gives the right UTF-16
            // unit.
            return std::u16string(digits.begin(), digits.end());
        };
        questList list;
        list.n = 255;
        list.questions.resize(255);
        for (int k = 0; k < 255; ++k) {
            quest& q = list.questions[static_cast<std::size_t>(k)];
            q.text = u"Вопрос номер " + number(k + 1) + u": как вы себя чувствуете сегодня утром?";
            for (int a = 0; a < 255; ++a)
                q.answers.push_back(u"Ответ " + number(a + 1) + u" на вопрос " + number(k + 1));
        }
        return list;
    }

    static std::vector<std::string> linesOf(const fs::path& file)
    {
        std::vector<std::string> lines;
        std::ifstream in(file, std::ios::binary);
        // getline drops the '\n', which is put back; a '\r' before it stays in the line because
        // the file is opened as binary. Written out again, the lines give the file's bytes.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line + "\n");
        return lines;
    }
};

Workspace& workspace()
{
    // Built at the first call and removed at normal exit. The benchmarks call this before their
    // timed loop, so making the files is not measured.
    static Workspace w;
    return w;
}

std::int64_t fileSize(const fs::path& file)
{
    return static_cast<std::int64_t>(fs::file_size(file));
}

void readLines(const fs::path& file, std::vector<std::string>& lines)
{
    lines.clear();
    std::ifstream in(file, std::ios::binary);
    // The moved-from line can be used again, as getline clears it before it reads.
    for (std::string line; std::getline(in, line);)
        lines.push_back(std::move(line));
}

void BM_ReadQuestList(benchmark::State& state)
{
    Workspace& w = workspace();
    // Kept across iterations, so that after the first one the reader fills a list that already
    // holds this content.
    questList list;
    for (auto _ : state) {
        ReadQuestList(list, w.listFile);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(w.listFile));
}
BENCHMARK(BM_ReadQuestList);

void BM_ReadQuestList_Startup(benchmark::State& state)
{
    Workspace& w = workspace();
    for (auto _ : state) {
        questList list; // fresh, as at start-up: no answer's buffer to reuse
        ReadQuestList(list, w.startupListFile);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(w.startupListFile));
}
BENCHMARK(BM_ReadQuestList_Startup);

// The same list in the code page of a Russian Windows, one byte a letter.
void BM_ReadQuestList_StartupCp1251(benchmark::State& state)
{
    // Fetched before the code page changes: if this is the first benchmark to run, the shared
    // files must still be written as UTF-8.
    Workspace& w = workspace();
    const fs::path file = w.dir / "StartupList1251.txt";
    SetCodePage("CP1251");
    WriteQuestList(Workspace::startupList(), file);
    for (auto _ : state) {
        questList list;
        ReadQuestList(list, file);
        benchmark::DoNotOptimize(list);
    }
    // The code page is shared by the whole program; left at CP1251, it would make the later
    // benchmarks read and write the UTF-8 files wrongly.
    SetCodePage("UTF-8");
    state.SetBytesProcessed(state.iterations() * fileSize(file));
}
BENCHMARK(BM_ReadQuestList_StartupCp1251);

void BM_ReadQuestList_IfstreamBaseline(benchmark::State& state)
{
    Workspace& w = workspace();
    std::vector<std::string> lines;
    for (auto _ : state) {
        readLines(w.listFile, lines);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(w.listFile));
}
BENCHMARK(BM_ReadQuestList_IfstreamBaseline);

void BM_ReadTextList(benchmark::State& state)
{
    Workspace& w = workspace();
    textList list;
    for (auto _ : state) {
        ReadTextList(list, 255, w.textsFile);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(w.textsFile));
}
BENCHMARK(BM_ReadTextList);

void BM_ReadTextList_IfstreamBaseline(benchmark::State& state)
{
    Workspace& w = workspace();
    std::vector<std::string> lines;
    for (auto _ : state) {
        readLines(w.textsFile, lines);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(w.textsFile));
}
BENCHMARK(BM_ReadTextList_IfstreamBaseline);

// Not a target, a measure: the same codes taken out of the stream with >>.
void BM_ReadTextList_IfstreamExtractBaseline(benchmark::State& state)
{
    Workspace& w = workspace();
    std::vector<std::string> names(255);
    std::vector<std::vector<int>> codes(255, std::vector<int>(255));
    for (auto _ : state) {
        std::ifstream in(w.textsFile, std::ios::binary);
        int count = 0;
        in >> count;
        // >> stops right after the number; without skipping the rest of that line, the first
        // getline would return it in place of the first text's name.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        for (int k = 0; k < count; ++k) {
            std::getline(in, names[static_cast<std::size_t>(k)]);
            for (int& code : codes[static_cast<std::size_t>(k)])
                in >> code;
            // Skips what follows the last code, so that the next getline starts at the next name.
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        benchmark::DoNotOptimize(codes);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(w.textsFile));
}
BENCHMARK(BM_ReadTextList_IfstreamExtractBaseline);

// A save up to its fsync: the checks, the lock, the temporary file and the text written into it
// block by block. Abandoning it removes the file (and drops the last block, under 64 KiB).
template <class List> void writeWithoutSync(const List& list, const fs::path& file)
{
    SaveFile save(file);
    // The choice is made at compile time, so the writer for the other list type is not compiled
    // against this one.
    if constexpr (std::is_same_v<List, questList>)
        WriteQuestList(list, save.out());
    else
        WriteTextList(list, save.out());
    benchmark::DoNotOptimize(save.out().bytes().data());
}

void writeLines(const fs::path& file, const std::vector<std::string>& lines)
{
    // The stream is flushed and closed on return, inside the timed call, but nothing is synced to
    // disk; the fair counterpart is the variant without fsync.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line;
}

void BM_WriteQuestList_WithoutFsync(benchmark::State& state)
{
    Workspace& w = workspace();
    for (auto _ : state)
        writeWithoutSync(w.quests, w.listFile);
    state.SetBytesProcessed(state.iterations() * fileSize(w.listFile));
}
BENCHMARK(BM_WriteQuestList_WithoutFsync);

void BM_WriteQuestList_OfstreamBaseline(benchmark::State& state)
{
    Workspace& w = workspace();
    // A file of its own, so that the list the reading benchmarks use is left alone.
    for (auto _ : state)
        writeLines(w.dir / "out.txt", w.listLines);
    state.SetBytesProcessed(state.iterations() * fileSize(w.listFile));
}
BENCHMARK(BM_WriteQuestList_OfstreamBaseline);

void BM_WriteQuestList_CommitWithFsync(benchmark::State& state)
{
    Workspace& w = workspace();
    for (auto _ : state)
        WriteQuestList(w.quests, w.listFile);
    state.SetBytesProcessed(state.iterations() * fileSize(w.listFile));
}
// Waiting for the disk uses hardly any CPU time, so the run length and the rates go by the wall
// clock.
BENCHMARK(BM_WriteQuestList_CommitWithFsync)->UseRealTime();

void BM_WriteTextList_WithoutFsync(benchmark::State& state)
{
    Workspace& w = workspace();
    for (auto _ : state)
        writeWithoutSync(w.texts, w.textsFile);
    state.SetBytesProcessed(state.iterations() * fileSize(w.textsFile));
}
BENCHMARK(BM_WriteTextList_WithoutFsync);

void BM_WriteTextList_OfstreamBaseline(benchmark::State& state)
{
    Workspace& w = workspace();
    for (auto _ : state)
        writeLines(w.dir / "out.txt", w.textsLines);
    state.SetBytesProcessed(state.iterations() * fileSize(w.textsFile));
}
BENCHMARK(BM_WriteTextList_OfstreamBaseline);

// The same file as an ofstream user would write it: the codes formatted with <<.
void BM_WriteTextList_OfstreamFormatBaseline(benchmark::State& state)
{
    Workspace& w = workspace();
    std::vector<std::string> names;
    for (std::size_t k = 0; k < w.texts.texts.size(); ++k)
        names.push_back(w.textsLines[1 + 2 * k]);
    for (auto _ : state) {
        std::ofstream out(w.dir / "out.txt", std::ios::binary | std::ios::trunc);
        out << w.texts.texts.size() << "\r\n";
        for (std::size_t k = 0; k < w.texts.texts.size(); ++k) {
            out << names[k];
            for (const std::int32_t code : w.texts.texts[k].answers)
                out << code << ' ';
            out << "\r\n";
        }
    }
    state.SetBytesProcessed(state.iterations() * fileSize(w.textsFile));
}
BENCHMARK(BM_WriteTextList_OfstreamFormatBaseline);

void BM_WriteTextList_CommitWithFsync(benchmark::State& state)
{
    Workspace& w = workspace();
    for (auto _ : state)
        WriteTextList(w.texts, w.textsFile);
    state.SetBytesProcessed(state.iterations() * fileSize(w.textsFile));
}
BENCHMARK(BM_WriteTextList_CommitWithFsync)->UseRealTime();

void BM_QuestionnaireSave_CommitWithFsync(benchmark::State& state)
{
    Workspace& w = workspace();
    for (auto _ : state) {
        // A new save for each iteration: both files are opened first, then one commit writes the
        // two lists.
        QuestionnaireSave save;
        save.openList(w.listFile);
        save.openTexts(w.textsFile);
        save.commit(w.quests, w.texts);
    }
}
BENCHMARK(BM_QuestionnaireSave_CommitWithFsync)->UseRealTime();

void BM_TextMatches(benchmark::State& state)
{
    Workspace& w = workspace();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> answer(0, 254);
    // One chosen answer for each of the 255 questions, drawn before the timing starts.
    TArrInt chosen(255);
    for (auto& c : chosen)
        c = answer(random);
    for (auto _ : state) {
        int shown = 0;
        // Adding up the results gives the matching a used value, so the compiler cannot drop the
        // calls.
        for (const tex& t : w.texts.texts)
            shown += TextMatches(t.answers, chosen, 255);
        benchmark::DoNotOptimize(shown);
    }
    // An item is one text, so the reported rate is texts matched per second.
    state.SetItemsProcessed(state.iterations() * 255);
}
BENCHMARK(BM_TextMatches);

} // namespace

BENCHMARK_MAIN();

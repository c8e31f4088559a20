// The editor's save killed at any moment: a helper process saves two large questionnaires in turn
// and is killed after delays spread over a few saves. Whatever moment the kill hits, the next
// reading of the folder finds one of the two questionnaires whole, both files of the same one,
// and the next save leaves nothing behind but the two files.

#include "datatesttools.h"
#include "ioerror.h"
#include "savepairs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <thread>

namespace {

constexpr int Rounds = 40;
constexpr auto LongestDelay = std::chrono::milliseconds(50);

// Where in a save the kill landed, told by what it left in the folder.
std::string PhaseOf(const std::set<std::string>& entries)
{
    bool marker = false, markerTemporary = false, listTemporary = false, textsTemporary = false;
    for (const std::string& name : entries) {
        marker = marker || name == ".symptra-save";
        markerTemporary = markerTemporary || name.starts_with(".symptra-save.");
        listTemporary = listTemporary || name.starts_with(".List.txt.");
        textsTemporary = textsTemporary || name.starts_with(".textsFile.txt.");
    }
    if (marker && listTemporary && textsTemporary)
        return "marker placed, nothing renamed";
    if (marker && textsTemporary)
        return "between the two renames";
    if (marker)
        return "both renamed, marker not yet removed";
    if (markerTemporary)
        return "writing the marker";
    if (listTemporary || textsTemporary)
        return "writing the new files";
    return "between saves";
}

// The helper saving in folder, its standard output in a pipe.
struct SaveLoop {
    pid_t pid = -1;
    int output = -1;
};

SaveLoop StartSaveLoop(const fs::path& folder)
{
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe");
    SaveLoop loop;
    loop.pid = ::fork();
    if (loop.pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(SYMPTRA_SAVE_LOOP, SYMPTRA_SAVE_LOOP, folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    loop.output = out[0];
    return loop;
}

// Waits for the helper's next byte: false when it ended instead.
bool NextSaveBegins(const SaveLoop& loop)
{
    char byte;
    return ::read(loop.output, &byte, 1) == 1;
}

int SavesBegunSoFar(const SaveLoop& loop)
{
    ::fcntl(loop.output, F_SETFL, O_NONBLOCK);
    int count = 0;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(loop.output, buffer, sizeof buffer)) > 0)
        count += static_cast<int>(got);
    return count;
}

TEST(KilledSave, LeavesOneQuestionnaireWholeAndNothingBehind)
{
    TempDir dir;
    const questList quests[2] = {BigQuests(0), BigQuests(1)};
    const textList texts[2] = {BigTexts(0), BigTexts(1)};
    SavePair(dir.path(), quests[0], texts[0]);

    std::map<std::string, int> phases;
    int savesBegun = 0;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SaveLoop loop = StartSaveLoop(dir.path());
        ASSERT_TRUE(NextSaveBegins(loop)) << "the helper did not start";
        std::this_thread::sleep_for(LongestDelay * round / Rounds);
        ::kill(loop.pid, SIGKILL);
        int status = 0;
        ::waitpid(loop.pid, &status, 0);
        savesBegun += 1 + SavesBegunSoFar(loop);
        ::close(loop.output);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the helper ended by itself with status " << status;
        ++phases[PhaseOf(FolderEntries(dir.path()))];

        questList readQuests;
        textList readTexts;
        ASSERT_NO_THROW(ReadQuestList(readQuests, dir / "List.txt"));
        ASSERT_NO_THROW(ReadTextList(readTexts, readQuests.n, dir / "textsFile.txt"));
        const bool pairA = readQuests == quests[0] && readTexts == texts[0];
        const bool pairB = readQuests == quests[1] && readTexts == texts[1];
        ASSERT_TRUE(pairA || pairB) << "the files are not of one questionnaire";

        ASSERT_NO_THROW(SavePair(dir.path(), quests[round % 2], texts[round % 2]));
        ASSERT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    }

    std::cout << Rounds << " kills over " << savesBegun << " saves begun:\n";
    for (const auto& [phase, count] : phases)
        std::cout << "  " << count << " " << phase << "\n";
}

// Two copies of the program making the first save in a folder at the same moment, round after
// round: every round ends with one questionnaire whole, both files of the same one, whether one
// save was refused (error 32) or both went through one after the other.
TEST(FirstSavesAtOnce, LeaveOneQuestionnaireWhole)
{
    TempDir dir;
    const questList quests[2] = {BigQuests(0), BigQuests(1)};
    const textList texts[2] = {BigTexts(0), BigTexts(1)};
    std::map<std::string, int> outcomes;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = dir / std::to_string(round);
        fs::create_directory(folder);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t savers[2];
        for (int i = 0; i < 2; ++i) {
            savers[i] = ::fork();
            if (savers[i] == 0) {
                ::close(start[1]);
                char byte;
                [[maybe_unused]] auto got = ::read(start[0], &byte, 1);
                int code = 0;
                try {
                    SavePair(folder, quests[i], texts[i]);
                } catch (const IoError& error) {
                    code = error.code();
                } catch (...) {
                    code = 99;
                }
                ::_exit(code);
            }
        }
        ::close(start[0]);
        ::close(start[1]); // both begin now
        int codes[2];
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            ::waitpid(savers[i], &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            codes[i] = WEXITSTATUS(status);
            ASSERT_TRUE(codes[i] == 0 || codes[i] == 32) << "saver " << i << ": " << codes[i];
        }
        ASSERT_TRUE(codes[0] == 0 || codes[1] == 0) << "one save at least goes through";
        ++outcomes[codes[0] == 0 && codes[1] == 0 ? "both saved, one after the other"
                                                  : "one refused with error 32"];

        questList readQuests;
        textList readTexts;
        ASSERT_NO_THROW(ReadQuestList(readQuests, folder / "List.txt"));
        ASSERT_NO_THROW(ReadTextList(readTexts, readQuests.n, folder / "textsFile.txt"));
        const bool pairA = readQuests == quests[0] && readTexts == texts[0];
        const bool pairB = readQuests == quests[1] && readTexts == texts[1];
        ASSERT_TRUE(pairA || pairB) << "the files are not of one questionnaire";
        ASSERT_TRUE(codes[pairA ? 0 : 1] == 0);
        ASSERT_EQ(FolderEntries(folder), (std::set<std::string>{"List.txt", "textsFile.txt"}));
    }
    std::cout << Rounds << " rounds of two first saves at once:\n";
    for (const auto& [outcome, count] : outcomes)
        std::cout << "  " << count << " " << outcome << "\n";
}

} // namespace

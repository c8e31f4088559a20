// The editor's save killed at any moment: a helper process saves two large questionnaires in turn
// and is killed after delays spread over a few saves. Whatever moment the kill hits, the next
// reading of the folder finds one of the two questionnaires whole, both files of the same one,
// and the next save leaves nothing behind but the two files.

#include "datatesttools.h"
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

} // namespace

// The editor's save, over and over, until it is killed: saves the two large questionnaires of
// savepairs.h in turn into the folder given, and writes one byte to standard output as each save
// begins, so that whoever kills it knows it is at work.

#include "savepairs.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const questList quests[2] = {BigQuests(0), BigQuests(1)};
    const textList texts[2] = {BigTexts(0), BigTexts(1)};
    try {
        for (int i = 0;; i = 1 - i) {
            [[maybe_unused]] auto written = ::write(1, "s", 1);
            SavePair(folder, quests[i], texts[i]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "save_loop: %s\n", error.what());
        return 1;
    }
}

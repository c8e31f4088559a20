#pragma once

// What the tests of saving share between test_savefile.cpp, which holds every case that means
// the same on every system, and the files of cases only one system has (posix/, windows/).

#include "datatesttools.h"
#include "ioerror.h"
#include "questionnaire.h"
#include "savesteps.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

inline const questList NewQuests{1, {{u"Новый вопрос", {u"Да", u"Нет"}}}};
inline const textList NewTexts{1, {{u"Новый текст", {0}}}};

// The input/output error code a step raises; 0 when it goes through.
int ErrorCodeOf(const std::function<void()>& step);

// Another process saves NewQuests and NewTexts over the two files and is killed at a step.
void KillPairSaveAt(PairStep killAt, const fs::path& listFile, const fs::path& textsFile);

// A marker that someone planted in a shared folder, with the names it holds; none: a directory
// of the marker's name. "@name" stands for a file outside the folder, by its absolute path.
struct PlantedMarker {
    const char* name;
    std::vector<std::string> names;
    bool garbage = false;
    // Whether a symbolic link to the file outside lies in the folder under a temporary file's
    // name (only where the system has symbolic links).
    bool link = false;
};

inline std::ostream& operator<<(std::ostream& out, const PlantedMarker& planted)
{
    return out << planted.name;
}

class PlantedMarkers : public testing::TestWithParam<PlantedMarker> {};

// The planted markers of every system; each system's file instantiates PlantedMarkers with them.
std::vector<PlantedMarker> PlantedMarkerCases();

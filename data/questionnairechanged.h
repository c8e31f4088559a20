#pragma once

// What keeps one administrator's save from replacing, unseen, what another station saved after
// this one read the questionnaire: the editor keeps the content of both files as it last read or
// wrote them, and a save handed that content (QuestionnaireSave::expect) writes nothing and
// throws QuestionnaireChanged when the folder no longer holds it.

#include "contentdigest.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

// A file's content as last read or written; unknown (nullopt) when the reading stopped before it
// reached the file, which is then not compared.
using KnownContent = std::optional<FileContent>;

struct PairContent {
    KnownContent list;
    KnownContent texts;
    bool operator==(const PairContent&) const = default;
};

// Whether a file now holding `now` still holds what was known of it; a file missing then and
// present now has changed.
inline bool Unchanged(const KnownContent& known, const FileContent& now)
{
    return !known || *known == now;
}

class QuestionnaireChanged : public std::runtime_error {
public:
    QuestionnaireChanged();
};

// What a file holds now, read as the program reads its files: none when there is no such file.
FileContent ContentOf(const std::filesystem::path& file);

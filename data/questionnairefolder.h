#pragma once

// The folder that holds the questionnaire's files (List.txt, textsFile.txt, about.txt,
// button.png). The program's is its current folder, where every file is opened by its bare name;
// a test hands the windows a folder of its own instead of changing the process's current folder.

#include <filesystem>
#include <string_view>

class QuestionnaireFolder {
public:
    // The current folder: files are named by their bare names.
    QuestionnaireFolder() = default;
    explicit QuestionnaireFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The path a file of the folder is opened by.
    std::filesystem::path file(std::u16string_view name) const { return folder_ / name; }
    std::filesystem::path listFile() const { return file(u"List.txt"); }
    std::filesystem::path textsFile() const { return file(u"textsFile.txt"); }

    // What a load of List.txt or textsFile.txt does once, before it reads the first of them: a
    // save of both files that was interrupted between its renames is finished, so that the two
    // files read belong together. 32 (IoError) while one cannot be finished now, as when a save
    // holds the files.
    void finishInterruptedSave() const;

private:
    std::filesystem::path folder_;
};

// Another station saving the questionnaire, for the desktop scenarios:
//   station_save <folder> question-at-top|question-removed|answer-inserted|texts-only
// Exits with 0 once both files are replaced; with 1 and the error on the standard error
// otherwise, 2 on a wrong command line.
#include "codepage.h"
#include "stationedits.h"

#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char* argv[])
{
    const struct {
        const char* name;
        StationEdit edit;
    } edits[] = {{"question-at-top", StationEdit::QuestionAtTop},
                 {"question-removed", StationEdit::QuestionRemoved},
                 {"answer-inserted", StationEdit::AnswerInserted},
                 {"texts-only", StationEdit::TextsOnly}};
    if (argc == 3) {
        for (const auto& known : edits) {
            if (std::strcmp(argv[2], known.name) != 0)
                continue;
            // The files are in the code page of the locale, as the program writes them.
            SetCodePageFromLocale();
            try {
                SaveAsAnotherStation(QuestionnaireFolder(argv[1]), known.edit);
                return 0;
            } catch (const std::exception& error) {
                std::cerr << "station_save: " << error.what() << '\n';
                return 1;
            }
        }
    }
    std::cerr << "usage: station_save <folder> question-at-top|question-removed|answer-inserted|"
                 "texts-only\n";
    return 2;
}

#pragma once

// A file the program writes at the user's word (a PDF of the recommendations, a print into a
// file) must never replace the questionnaire it reads: one PDF over List.txt and every station
// reading that folder fails from then on.

#include "questionnairefolder.h"

#include <QString>

// Why the program may not write a file at path, empty when it may. Refused: the questionnaire's
// four files in its folder (List.txt, textsFile.txt, about.txt, button.png) and what a save of
// both files keeps beside them (its marker, lock and temporary files), also under another case
// of the name and through a symbolic link, and any other name of the same file (a hard link).
QString QuestionnaireFileRefusal(const QString& path, const QuestionnaireFolder& folder);

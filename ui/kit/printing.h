#pragma once

// Printing on paper, with the system's print dialog. Qt's printing support comes with a module
// of ours beside the programs (printingmodule.h), loaded at the first call here: a program that
// does not print does not load it, nor the support, when it starts. A module that is missing or
// of another build throws std::runtime_error with a message for the user.

#include "printingmodule.h"

namespace printing {

// Whether the system lists any printer.
bool PrintersInstalled();
// Shows the print dialog for the document and prints it there when the user accepts.
Outcome PrintWithDialog(QWidget* parent, const QString& dialogTitle, const Document& document);
// Prints the document into a PDF file, as the dialog does when the user picks a file.
Outcome PrintToFile(const QString& path, const Document& document);

} // namespace printing

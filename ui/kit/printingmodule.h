#pragma once

// What passes between the programs and their printing module (printingmodule.cpp). The module
// holds all that needs Qt's printing support (the printers, the print dialog), so that the
// support is loaded with the module at the first printing, not when the program starts
// (printing.h). Both sides are built together, by the same compiler against the same Qt.

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace printing {

// What is printed.
struct Document {
    QString name; // the print job's name, as the printing system lists it
    // Sets up the page (its size and margins) before the print dialog shows it.
    std::function<void(QPagedPaintDevice&)> setUpPage;
    // Paints the document on the device; the pages painted.
    std::function<int(QPagedPaintDevice&)> paint;
    // Why the document may not be written into a file the user chose in the print dialog, empty
    // when it may; asked before anything is printed.
    std::function<QString(const QString& file)> fileRefusal;
};

struct Outcome {
    enum Result { Printed, Cancelled, Failed, Refused };
    Result result = Cancelled;
    QString printerName;
    QString outputFileName; // where the user chose a file instead of a printer
    QString refusal;        // why that file was refused, with nothing printed
};

// The module's functions, as its entry point hands them over.
struct ModuleFunctions {
    int version;
    bool (*printersInstalled)();
    Outcome (*printWithDialog)(QWidget* parent, const QString& dialogTitle,
                               const Document& document);
    Outcome (*printToFile)(const QString& path, const Document& document);
};

// Tells a module of another build from this one's.
constexpr int ModuleVersion = 2;
// The module's entry point: const ModuleFunctions* symptra_printing_module()
constexpr char ModuleEntry[] = "symptra_printing_module";

} // namespace printing

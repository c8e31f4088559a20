// The printing module: the printers and the print dialog of Qt's printing support. A library of
// its own, loaded by printing.cpp at the first printing.
#include "printingmodule.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

using printing::Document;
using printing::Outcome;

bool PrintersInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

Outcome PrintOn(QPrinter& printer, const Document& document)
{
    Outcome outcome;
    const int pages = document.paint(printer);
    outcome.result =
        pages > 0 && printer.printerState() != QPrinter::Error ? Outcome::Printed : Outcome::Failed;
    outcome.printerName = printer.printerName();
    outcome.outputFileName = printer.outputFileName();
    return outcome;
}

Outcome PrintWithDialog(QWidget* parent, const QString& dialogTitle, const Document& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.name);
    document.setUpPage(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The dialog's own "print to file" names the file here, before anything is written; on
    // Windows the system asks for that name itself only when the printing starts.
    if (document.fileRefusal && !printer.outputFileName().isEmpty()) {
        const QString refusal = document.fileRefusal(printer.outputFileName());
        if (!refusal.isEmpty())
            return {Outcome::Refused, printer.printerName(), printer.outputFileName(), refusal};
    }
    return PrintOn(printer, document);
}

Outcome PrintToFile(const QString& path, const Document& document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.name);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    document.setUpPage(printer);
    return PrintOn(printer, document);
}

const printing::ModuleFunctions Functions{printing::ModuleVersion, PrintersInstalled,
                                          PrintWithDialog, PrintToFile};

} // namespace

extern "C" Q_DECL_EXPORT const printing::ModuleFunctions* symptra_printing_module()
{
    return &Functions;
}

// "Печать…" and "Сохранить в PDF…": the results page on paper or in a PDF file. Printers,
// dialogs and the system's printing support are created only when a command is used, never at
// start-up; the support comes with the printing module, loaded then (kit/printing.h).
#include "Unit1.h"

#include "kit/messages.h"
#include "kit/printing.h"
#include "printsheet.h"
#include "questionnairefilerefusal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace {

const QString SheetTitle = QStringLiteral("Рекомендации");

std::runtime_error Failure(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// "Рекомендации 2026-12-16 15-50.pdf" in the documents folder (the home folder where there is
// none).
QString DefaultPdfPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    return QDir(folder).filePath(SheetTitle + QLatin1Char(' ') + now + QStringLiteral(".pdf"));
}

// The file the user names, an existing one only once they agreed to replace it, never a file of
// the questionnaire (the dialog opens again); empty when they cancel.
QString AskPdfPath(QWidget* parent, const QuestionnaireFolder& questionnaire)
{
    QFileDialog dialog(parent, QStringLiteral("Сохранить в PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(DefaultPdfPath());
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString path = dialog.selectedFiles().first();
        const QString refusal = QuestionnaireFileRefusal(path, questionnaire);
        if (!refusal.isEmpty())
            ShowError(refusal);
        else if (!QFileInfo::exists(path) ||
                 AskQuestion(
                     QStringLiteral("Файл «%1» уже существует. Заменить его?").arg(Shown(path)),
                     {QStringLiteral("Заменить"), QStringLiteral("Отмена")}) == 0)
            return path;
        dialog.selectFile(path);
    }
    return QString();
}

} // namespace

void TForm1::PrintClick(QObject*)
{
    if (!printing::PrintersInstalled()) {
        // A kiosk offers no file of the recommendations (setIdleReset).
        if (!SavePdfItem->isVisible()) {
            ShowMessage(QStringLiteral("Принтер не установлен."));
            return;
        }
        const int answer =
            AskQuestion(QStringLiteral("Принтер не установлен. Рекомендации можно сохранить в "
                                       "PDF-файл и напечатать позже."),
                        {QStringLiteral("Сохранить в PDF…"), QStringLiteral("Отмена")});
        if (answer == 0)
            SavePdfClick(PrintItem);
        return;
    }
    ReportPrinting(printing::PrintWithDialog(this, QStringLiteral("Печать"), recommendations()));
}

void TForm1::SavePdfClick(QObject*)
{
    const QString path = AskPdfPath(this, folder_);
    if (!path.isEmpty())
        SaveRecommendationsPdf(path);
}

printing::Document TForm1::recommendations() const
{
    SheetContent sheet = shown_;
    return {
        SheetTitle, [](QPagedPaintDevice& device) { SetSheetPage(device); },
        [sheet](QPagedPaintDevice& device) mutable {
            sheet.made = QDateTime::currentDateTime();
            return PaintSheet(sheet, device);
        },
        [folder = folder_](const QString& file) { return QuestionnaireFileRefusal(file, folder); }};
}

void TForm1::ReportPrinting(const printing::Outcome& outcome)
{
    if (outcome.result == printing::Outcome::Refused)
        throw Failure(outcome.refusal);
    if (outcome.result != printing::Outcome::Failed)
        return;
    if (outcome.outputFileName.isEmpty())
        throw Failure(QStringLiteral("Не удалось напечатать рекомендации на принтере «%1»")
                          .arg(outcome.printerName));
    throw Failure(QStringLiteral("Не удалось напечатать рекомендации в файл «%1»")
                      .arg(Shown(outcome.outputFileName)));
}

void TForm1::SaveRecommendationsPdf(const QString& path)
{
    const QString refusal = QuestionnaireFileRefusal(path, folder_);
    if (!refusal.isEmpty())
        throw Failure(refusal);
    // Written beside the target and put in its place only when whole: a failed write leaves no
    // part of a file, and an existing file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw Failure(QStringLiteral("Не удалось сохранить файл «%1»: в папку «%2» нельзя записать")
                          .arg(Shown(path), Shown(QFileInfo(path).absolutePath())));
    }
    const printing::Document sheet = recommendations();
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setTitle(sheet.name);
        writer.setCreator(ApplicationTitle());
        sheet.setUpPage(writer);
        pages = sheet.paint(writer);
    }
    if (pages == 0 || !file.flush() || !file.commit())
        throw Failure(QStringLiteral("Не удалось записать файл «%1»").arg(Shown(path)));
}

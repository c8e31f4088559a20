#pragma once

// The sheet a patient takes home: the heading "Рекомендации", the date and time, each question
// with its chosen answer in question order, then the matching texts in file order; laid out on
// the pages of any paged device (a printer, a PDF file), with "Страница N из M" at every page's
// foot.
//
// The sheet is laid out in rows, each the cell of Tahoma 11 pt: the heading takes two rows, the
// date one, and a foot of two rows (an empty one, then the page number) ends every page. Each
// question with its answer, and each text, is a block: the first question and every text come
// after an empty row, which a page does not begin with. A block is moved whole to the next page
// when it does not fit on what is left of a page and fits on one page; a longer one breaks
// between two of its lines. A line is never cut.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

struct AnsweredQuestion {
    QString question;
    QString answer;
};

struct SheetContent {
    QDateTime made;
    QList<AnsweredQuestion> answers; // in question order
    QStringList texts;               // the matching texts, in file order
};

// A4 upright, with margins of 20 mm; a printer's user may still choose another paper.
void SetSheetPage(QPagedPaintDevice& device);

// Paints the sheet on a device that no painter has begun yet and returns its number of pages, or
// 0 when the device refused to begin, to start a page or to finish.
int PaintSheet(const SheetContent& sheet, QPagedPaintDevice& device);

#include "memo.h"

#include "fonts.h"
#include "keyboardcues.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The document keeps a line's own LF and CR as invisible characters, since it would take them
// for paragraph breaks.
constexpr QChar KeptLineFeed(0x2063);
constexpr QChar KeptCarriageReturn(0x2062);
constexpr int DocumentMargin = 2;
// Qt wraps a run of characters that offers no break by measuring the rest of the run for every
// line it fills, so a run of half a million characters froze the window for many seconds. Text
// like that is no prose anyway, and breaking it anywhere is fast.
constexpr int LongestUnbrokenRun = 1024;

bool hasLongUnbrokenRun(const QString& text)
{
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongestUnbrokenRun)
            return true;
    }
    return false;
}

QString toDocument(QString line)
{
    line.replace(QLatin1Char('\n'), KeptLineFeed);
    line.replace(QLatin1Char('\r'), KeptCarriageReturn);
    return line;
}

QString fromDocument(QString line)
{
    line.replace(KeptLineFeed, QLatin1Char('\n'));
    line.replace(KeptCarriageReturn, QLatin1Char('\r'));
    return line;
}

} // namespace

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    document()->setDocumentMargin(DocumentMargin);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
}

QStringList Memo::lines() const
{
    QStringList result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result.append(fromDocument(block.text()));
    // The break after the last line opens no line of its own.
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

int Memo::lineCount() const
{
    return lines().size();
}

QString Memo::line(int index) const
{
    const QStringList all = lines();
    return index >= 0 && index < all.size() ? all.at(index) : QString();
}

void Memo::setLines(const QStringList& lines)
{
    QStringList paragraphs;
    paragraphs.reserve(lines.size() + 1);
    for (const QString& line : lines)
        paragraphs.append(toDocument(line));
    if (!paragraphs.isEmpty())
        paragraphs.append(QString());
    const QString text = paragraphs.join(QLatin1Char('\n'));
    setWordWrapMode(hasLongUnbrokenRun(text) ? QTextOption::WrapAnywhere
                                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
    setPlainText(text);
}

void Memo::addLine(const QString& line)
{
    QStringList all = lines();
    all.append(line);
    setLines(all);
}

void Memo::setLine(int index, const QString& line)
{
    QStringList all = lines();
    if (index < 0 || index > all.size())
        return;
    if (index == all.size())
        all.append(line);
    else
        all[index] = line;
    setLines(all);
}

void Memo::deleteLine(int index)
{
    QStringList all = lines();
    if (index < 0 || index >= all.size())
        return;
    all.removeAt(index);
    setLines(all);
}

void Memo::clearLines()
{
    clear();
}

QString Memo::text() const
{
    QString result;
    for (const QString& line : lines())
        result += line + QLatin1String("\r\n");
    return result;
}

void Memo::setText(const QString& text)
{
    QStringList all = text.split(QLatin1String("\r\n"));
    // A text ending in CR LF has no further line.
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    setLines(all);
}

int Memo::layoutWidth() const
{
    return qMax(1, width() - 2 * frameWidth() - 2 * DocumentMargin);
}

int Memo::displayedLineCount() const
{
    // Where the document already lays its lines out at the box's width (the box is shown and
    // has taken its size, which its document follows), its own layout counts them: the painting
    // then finds every line made and does not lay the text out a second time.
    auto* documentLayout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
    if (documentLayout && lineWrapMode() == QPlainTextEdit::WidgetWidth && isVisible() &&
        !testAttribute(Qt::WA_PendingResizeEvent) &&
        !viewport()->testAttribute(Qt::WA_PendingResizeEvent) &&
        viewport()->width() - 2 * DocumentMargin == layoutWidth()) {
        int count = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            // The break after the last line opens no line of its own.
            if (!block.next().isValid() && block.text().isEmpty())
                break;
            documentLayout->blockBoundingRect(block);
            count += qMax(1, block.layout()->lineCount());
        }
        return count;
    }
    const bool wrap = lineWrapMode() != QPlainTextEdit::NoWrap;
    QTextOption option = document()->defaultTextOption();
    if (!wrap)
        option.setWrapMode(QTextOption::NoWrap);
    int count = 0;
    for (const QString& line : lines()) {
        QTextLayout layout(toDocument(line), font());
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine textLine = layout.createLine(); textLine.isValid();
             textLine = layout.createLine()) {
            textLine.setLineWidth(layoutWidth());
            ++lines;
        }
        layout.endLayout();
        count += qMax(1, lines);
    }
    return count;
}

int Memo::displayedLineHeight() const
{
    return CellHeight(font());
}

void Memo::setWordWrap(bool on)
{
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void Memo::setBorder(bool on)
{
    setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
}

void Memo::setScrollBars(bool on)
{
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
}

void Memo::setBackgroundColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, color);
    setPalette(palette);
}

void Memo::focusInEvent(QFocusEvent* event)
{
    if (keyboardReading_ && isReadOnly()) {
        const bool byKeyboard = KeyboardInUse() && event->reason() != Qt::MouseFocusReason;
        setTextInteractionFlags(byKeyboard
                                    ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                    : Qt::TextSelectableByMouse);
        setCursorWidth(byKeyboard ? FocusRingWidth : 1);
    }
    QPlainTextEdit::focusInEvent(event);
    emit focusReceived();
}

void Memo::keyPressEvent(QKeyEvent* event)
{
    // Qt would put a line separator inside the line; the box knows only whole lines.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers().testFlag(Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Memo::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    QMimeData plain;
    plain.setText(text);
    QPlainTextEdit::insertFromMimeData(&plain);
}

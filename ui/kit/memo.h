#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// A multi-line text box whose lines are its paragraphs: only the pair CR LF separates two lines
// of its text, and a lone LF or CR inside a line stays a character of that line (it shows as
// nothing). A box whose text ends in a line break has no empty line after it, so adding the
// lines "a" and "" gives two lines. Lines wrapped for display are still one line each;
// displayedLineCount() counts what the box shows. The user starts a new line with Enter or
// Shift+Enter alike, and a line or paragraph separator (U+2028, U+2029) in pasted or dropped
// text ends a line, so that every line on screen is a line of the box.
class Memo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit Memo(QWidget* parent = nullptr);

    QStringList lines() const;
    int lineCount() const;
    QString line(int index) const;
    void setLines(const QStringList& lines);
    void addLine(const QString& line);
    void setLine(int index, const QString& line);
    void deleteLine(int index);
    void clearLines();

    // The lines joined by CR LF, each line ended by it.
    QString text() const;
    // Cuts at every CR LF.
    void setText(const QString& text);

    // The lines the box shows at its current width: a wrapped line counts once for each
    // displayed line, an empty line once.
    int displayedLineCount() const;
    int displayedLineHeight() const;

    void setWordWrap(bool on);
    void setBorder(bool on);
    void setScrollBars(bool on);
    void setBackgroundColor(const QColor& color);
    // A read-only box that the keyboard can read: reached while the keyboard is in use, it shows
    // a caret that the arrow keys move from line to line, as screen readers follow; reached by a
    // click, it looks as a read-only box always did.
    void setKeyboardReading(bool on) { keyboardReading_ = on; }

signals:
    void focusReceived();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int layoutWidth() const;

    bool keyboardReading_ = false;
};

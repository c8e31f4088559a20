#pragma once

#include <QFont>
#include <QLabel>

#include <memory>

#include "clicktracker.h"

class QTextLayout;

// A caption that sizes itself to its text, like the labels of the window descriptions:
// - without word wrap it becomes as wide and as high as its one line;
// - with word wrap it wraps at its current width, then takes the width of its widest line
//   and the height of all lines, both kept within its width constraints (equal minimum and
//   maximum fix the width);
// - an empty caption measures like one blank, so it is still one line high;
// - "&" marks the next character as an accelerator (underlined, not shown itself), "&&" shows "&";
// - its lines stand one cell height of its font apart (see fonts.h), so n lines are n cells high;
// - it paints no background, so its parent shows around the letters.
// It re-fits when its caption, font or wrapping changes; a change of constraints only clamps
// the width and keeps the height.
// It is a QLabel for screen readers: they read it as a label named by the text it shows, and
// setBuddy() ties it to the control it names. It draws and measures its caption itself.
class AutoLabel : public QLabel {
    Q_OBJECT

public:
    explicit AutoLabel(QWidget* parent = nullptr, const QString& caption = QString());

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    // 0 means no constraint.
    void setWidthConstraints(int minimum, int maximum);
    int minimumWidthConstraint() const { return minWidth_; }
    int maximumWidthConstraint() const { return maxWidth_; }
    void setTextColor(const QColor& color);
    // Re-fits the size to the caption at the current width.
    void adjustBounds();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Breaks text into lines at wrapWidth and places them one cell apart; returns the width of
    // the widest line.
    qreal layOut(QTextLayout& layout, const QString& text, int wrapWidth) const;
    int constrainedWidth(int width) const;

    // The last measure of the text: one that is known to come out the same needs no new layout,
    // and the painting draws the layout it made.
    struct Measure {
        QString text;
        QFont font;
        bool wordWrap = false;
        int wrapWidth = 0;
        qreal widest = 0;
        int lines = 0;
        std::shared_ptr<QTextLayout> layout;

        bool holds(const QString& text, const QFont& font, bool wordWrap, int wrapWidth) const;
    };

    QString caption_;
    Measure measure_;
    bool wordWrap_ = false;
    int minWidth_ = 0;
    int maxWidth_ = 0;
    ClickTracker click_;
};

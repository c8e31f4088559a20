#pragma once

#include <QScrollArea>

#include "clicktracker.h"

// A box whose children stand on one content area and scroll together with it. Children are
// placed in content coordinates (measured from the top of the content when it is scrolled to
// its top); the content grows to hold every visible child, and scroll bars appear only when
// it is larger than the box. A control in the box that gets the keyboard focus while the keyboard
// is in use is scrolled into sight.
class ScrollBox : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollBox(QWidget* parent = nullptr);

    // The parent for the controls that stand in the box.
    QWidget* content() const { return content_; }

    int vertPosition() const;
    void setVertPosition(int position);

    // Makes the scroll range fit the children now; otherwise it follows them at the next turn
    // of the event loop, once however many children changed.
    void updateRange();
    // Keeps the content at least this high whatever its children, for children still to come
    // (0: as high as they are).
    void setReservedHeight(int height);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRangeUpdate();

    QWidget* content_;
    bool updatePending_ = false;
    int reservedHeight_ = 0;
    ClickTracker click_;
};

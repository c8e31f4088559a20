#pragma once

#include <QStackedWidget>

// Pages without a tab row: only the program switches them, by index. Making another page active
// raises pageShown for it, whether or not the window is on screen yet.
class PageControl : public QStackedWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);

    QWidget* addPage(const QString& name);
    int activePageIndex() const { return currentIndex(); }
    void setActivePageIndex(int index);

signals:
    void pageShown(int index);
};

/*
 * Keeps named pages in a stack and emits pageShown when setActivePageIndex switches to another.
 */
#include "pagecontrol.h"

PageControl::PageControl(QWidget* parent) : QStackedWidget(parent) {}

QWidget* PageControl::addPage(const QString& name)
{
    auto* page = new QWidget(this);
    page->setObjectName(name);
    addWidget(page);
    return page;
}

void PageControl::setActivePageIndex(int index)
{
    // The first page added becomes current by itself, so activating it then raises nothing.
    if (index == currentIndex() || index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    emit pageShown(index);
}

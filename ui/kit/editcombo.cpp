/*
 * Keeps typed text and picked items apart in an editable combo box, and blocks its signals while
 * code sets either.
 */
#include "editcombo.h"

#include <QLineEdit>
#include <QSignalBlocker>

EditCombo::EditCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(this, &QComboBox::activated, this, [this](int index) {
        emit selected(index);
        emit changed();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (currentIndex() >= 0) {
            // Setting the text moves the cursor to the end, so its place is restored.
            const int cursor = lineEdit()->cursorPosition();
            setFieldText(text);
            lineEdit()->setCursorPosition(cursor);
        }
        emit changed();
    });
}

void EditCombo::setFieldText(const QString& text)
{
    const QSignalBlocker blocker(this);
    // Removing the selection also clears the field, so the text must be set afterwards.
    setCurrentIndex(-1);
    lineEdit()->setText(text);
}

void EditCombo::selectItem(int index)
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
}

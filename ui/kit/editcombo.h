#pragma once

#include <QComboBox>

// A drop-down list with a text field the user can type into. changed() is raised when the user
// types or picks an item, selected() only when the user picks one; nothing is raised when the
// program sets the items, the selection or the text. Typing removes the selection, so that
// currentIndex() is -1 until an item is picked again.
class EditCombo : public QComboBox {
    Q_OBJECT

public:
    explicit EditCombo(QWidget* parent = nullptr);

    // Shows text in the field without selecting any item.
    void setFieldText(const QString& text);
    // Selects an item from code; raises nothing.
    void selectItem(int index);

signals:
    void changed();
    void selected(int index);
};

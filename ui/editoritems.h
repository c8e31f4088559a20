#pragma once

// Small conversions the editor's pages share.

#include <QKeyEvent>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <string>

// The items of the question and text lists name positions counted from 1: "Вопрос 1" names
// position 0.
inline QString ItemName(const QString& prefix, int position)
{
    return prefix + QString::number(position + 1);
}

inline QStringList NumberedItems(const QString& prefix, int count)
{
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(ItemName(prefix, i));
    return items;
}

inline QString ToQString(const std::u16string& s)
{
    return QString::fromStdU16String(s);
}

inline std::u16string ToU16(const QString& s)
{
    return s.toStdU16String();
}

// Copy, cut, paste, undo and select-all are commands, not typed characters.
inline bool IsEditingShortcut(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
           event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Undo) ||
           event->matches(QKeySequence::Redo) || event->matches(QKeySequence::SelectAll);
}

// Keys that move the focus or delete carry a control character in Qt, though they type nothing.
inline bool TypesNoCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return true;
    default:
        return event->text().isEmpty();
    }
}

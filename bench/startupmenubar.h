#pragma once

// The main window's menu bar as the bare programs of start-up build it (startup_menu.cpp,
// startup_menu_fonts.cpp): the administrator edition's two menus, or the user edition's
// "Программа" only, with the items, the separator, the shortcuts and the disabled print commands
// of TForm1::createMenu (keep them in step).

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

inline void AddEditionMenuBar(QMainWindow& window, bool administrator)
{
    if (administrator) {
        QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Администратор"));
        menu->addAction(QStringLiteral("&Редактирование блоков"));
    }
    QMenu* program = window.menuBar()->addMenu(QStringLiteral("&Программа"));
    program->addAction(QStringLiteral("&Перезагрузить"));
    program->addAction(QStringLiteral("&О программе"));
    program->addSeparator();
    QAction* print = program->addAction(QStringLiteral("Пе&чать…"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* savePdf = program->addAction(QStringLiteral("&Сохранить в PDF…"));
    savePdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    for (QAction* item : {print, savePdf})
        item->setEnabled(false);
}

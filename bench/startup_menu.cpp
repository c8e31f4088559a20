// A second floor of start-up: the bare window of startup_bare.cpp with the main window's menu bar
// above its label, 850 × 970 under the bar. The bar is the edition's (startupmenubar.h): built with
// SYMPTRA_ADMIN_EDITION 1 it has both menus, with 0 only "Программа", as the user edition shows
// it. A menu bar measures its font before the window can be given its size, so this program loads
// the font set-up that the bare one only loads after its window is on the screen.
#include "startupmenubar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#ifndef SYMPTRA_ADMIN_EDITION
#error "SYMPTRA_ADMIN_EDITION (0: the user edition's menu bar, 1: the administrator's) is not set"
#endif

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Опросник"));
    AddEditionMenuBar(window, SYMPTRA_ADMIN_EDITION);
    auto* label = new QLabel(QStringLiteral("Данные пациента"));
    label->setFixedSize(850, 970);
    window.setCentralWidget(label);
    window.show();
    return QApplication::exec();
}

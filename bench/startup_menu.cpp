// A second floor of start-up: the bare window of startup_bare.cpp with the main window's menu bar
// above its label, 850 × 970 under the bar. The bar is the edition's: built with
// SYMPTRA_ADMIN_EDITION 1 it has both menus, with 0 only "Программа", as the user edition shows
// it; the items, the separator, the shortcuts and the disabled print commands are the main
// window's (keep them in step with TForm1::createMenu). A menu bar measures its font before the
// window can be given its size, so this program loads the font set-up that the bare one only
// loads after its window is on the screen.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#ifndef SYMPTRA_ADMIN_EDITION
#error "SYMPTRA_ADMIN_EDITION (0: the user edition's menu bar, 1: the administrator's) is not set"
#endif

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Опросник"));
    if (SYMPTRA_ADMIN_EDITION) {
        QMenu* administrator = window.menuBar()->addMenu(QStringLiteral("&Администратор"));
        administrator->addAction(QStringLiteral("&Редактирование блоков"));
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
    auto* label = new QLabel(QStringLiteral("Данные пациента"));
    label->setFixedSize(850, 970);
    window.setCentralWidget(label);
    window.show();
    return QApplication::exec();
}

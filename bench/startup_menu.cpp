// A second floor of start-up: the bare window of startup_bare.cpp with the main window's menu bar
// above its label, both menus and their items, 850 × 970 under the bar. A menu bar measures its
// font before the window can be given its size, so this program loads the font set-up that the
// bare one only loads after its window is on the screen.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Опросник"));
    QMenu* administrator = window.menuBar()->addMenu(QStringLiteral("&Администратор"));
    administrator->addAction(QStringLiteral("&Редактирование блоков"));
    QMenu* program = window.menuBar()->addMenu(QStringLiteral("&Программа"));
    program->addAction(QStringLiteral("&Перезагрузить"));
    program->addAction(QStringLiteral("&О программе"));
    auto* label = new QLabel(QStringLiteral("Данные пациента"));
    label->setFixedSize(850, 970);
    window.setCentralWidget(label);
    window.show();
    return QApplication::exec();
}

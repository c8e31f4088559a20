// The floor of start-up: a bare Qt program whose window has the main window's title and outer
// size, with one label, against which bench/startup.sh measures both editions.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Данные пациента"));
    window.setWindowTitle(QStringLiteral("Опросник"));
    window.resize(850, 989);
    window.show();
    return QApplication::exec();
}

// For reference beside the floors of start-up: the bare window of startup_menu.cpp with the user
// edition's menu bar, whose label gives way to one line in each of the five sizes of the design's
// Tahoma that the main window's first view draws (11, 13 bold, 15 bold, 15 and 16 pixels), in the
// cell copies the programs register (kit/fonts.h). Qt makes a font engine for every size, with a
// fontconfig substitution and match of its own, and rasterises each glyph of each size: what the
// design's fonts cost a window before anything else of it.
#include "kit/fonts.h"
#include "startupmenubar.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    RegisterFonts();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Опросник"));
    AddEditionMenuBar(window, false);

    auto* lines = new QWidget;
    lines->setFixedSize(850, 970);
    auto* layout = new QVBoxLayout(lines);
    const struct {
        int pixels;
        bool bold;
        QString text;
    } sizes[] = {
        {11, false, QStringLiteral("Вопросы    Рекомендации")},
        {13, true, QStringLiteral("Какая у вас сейчас температура тела?")},
        {15, true, QStringLiteral("Сколько дней вы болеете? Есть ли у вас кашель?")},
        {15, false, QStringLiteral("39 °C и выше    Больше 7 дней    Да, с мокротой")},
        {16, false, QStringLiteral("Болит ли у вас горло?    Далее")},
    };
    for (const auto& size : sizes) {
        auto* label = new QLabel(size.text);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(size.pixels);
        font.setBold(size.bold);
        label->setFont(font);
        layout->addWidget(label);
    }
    layout->addStretch();
    window.setCentralWidget(lines);
    window.show();
    return QApplication::exec();
}

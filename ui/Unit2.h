#pragma once

#include <QMainWindow>

// The block editor of the administrator edition: questions and their answers on one page, result
// texts with their conditions on the other; both files are saved together by "Применить".
class TForm2 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm2(QWidget* owner);
};

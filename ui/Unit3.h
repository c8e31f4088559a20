#pragma once

#include "forms.h"
#include "kit/windowshowing.h"

#include <QDialog>

class AutoLabel;
class Picture;
class QShowEvent;
class ScrollBox;

// The About window: the product title and version at the top and, in a scroll box, the author,
// developer, rights holder and instructions, each under its heading. Nothing is built in: every
// showing re-reads the six lines of about.txt. Screen readers know it as a dialog, and Esc
// closes it.
class TForm3 : public QDialog {
    Q_OBJECT

public:
    TForm3(Edition edition, QWidget* owner);

    // Fills the labels from about.txt and stacks the column in the scroll box.
    void FormShow(QObject* sender);

    AutoLabel* Title;
    AutoLabel* vesion;
    Picture* Image1;
    AutoLabel* Label5 = nullptr; // the user edition's only
    ScrollBox* ScrollBox1;
    AutoLabel* author;
    AutoLabel* developer;
    AutoLabel* instructions;
    AutoLabel* Label1;
    AutoLabel* Label2;
    AutoLabel* Label3;
    AutoLabel* Label4;
    AutoLabel* RightsHolder;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fixWidth(AutoLabel* label);

    WindowShowing showing_;
};

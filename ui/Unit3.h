#pragma once

#include "forms.h"
#include "kit/screens.h"
#include "kit/windowshowing.h"
#include "questionnairefolder.h"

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
    // The window reads about.txt in folder and is centred on the given screens when first shown.
    TForm3(Edition edition, QWidget* owner, const QuestionnaireFolder& folder,
           const Screens& screens = Screens::system());

    // Fills the labels from about.txt and stacks the column in the scroll box.
    void FormShow(QObject* sender);

    // The controls of the window description, under the names it gives them.
    AutoLabel* Title = nullptr;
    AutoLabel* vesion = nullptr;
    Picture* Image1 = nullptr;
    AutoLabel* Label5 = nullptr; // the user edition's only
    ScrollBox* ScrollBox1 = nullptr;
    AutoLabel* author = nullptr;
    AutoLabel* developer = nullptr;
    AutoLabel* instructions = nullptr;
    AutoLabel* Label1 = nullptr;
    AutoLabel* Label2 = nullptr;
    AutoLabel* Label3 = nullptr;
    AutoLabel* Label4 = nullptr;
    AutoLabel* RightsHolder = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fixWidth(AutoLabel* label);

    QuestionnaireFolder folder_;
    WindowShowing showing_;
};

#include "startup.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "kit/activation.h"
#include "kit/messages.h"
#include "kit/windowshowing.h"

void CreateForms(Edition edition, const Screens& screens)
{
    Form1 = new TForm1(edition, screens);
    Form2 = new TForm2(Form1, screens);
    Form3 = new TForm3(edition, Form1, screens);
    Form1->activationWatcher()->addOwnWindow(Form2);
    Form1->activationWatcher()->addOwnWindow(Form3);
}

void ShowMainWindow()
{
    ShowInFront(Form1);
    RunGuarded([] { Form1->FormShow(Form1); });
}

void DestroyForms()
{
    // The editor and the About window are children of the main window and go with it.
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
}

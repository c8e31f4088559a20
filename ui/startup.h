#pragma once

#include "forms.h"
#include "kit/screens.h"
#include "questionnairefolder.h"

#include <functional>

class QWidget;

// The program's three windows are created in this order and live until DestroyForms; they read
// and save the questionnaire's files in folder, the main window is scaled to the given screens,
// and every window is centred on them.
void CreateForms(Edition edition, const QuestionnaireFolder& folder,
                 const Screens& screens = Screens::system());
// Shows the main window, activates it and runs its question page's build a second time, as the
// activation that follows the first showing does.
void ShowMainWindow();
// What the program's start adds to the windows' own: windowMade runs once the main window's own
// window exists, just before it is shown; firstPainted once that window has been painted for the
// first time (or at the first input before that), before the other windows are made.
struct StartHooks {
    std::function<void(QWidget* mainWindow)> windowMade;
    std::function<void()> firstPainted;
};
// The program's start, in its current folder: the main window created and shown as CreateForms
// and ShowMainWindow do, except that the activation's build and what the window does not show at
// first (the question rows below the first view of the page, its hidden patient-data row and
// results text box, the editor and the About window) come just after its first painting, so that
// it reaches the screen without waiting for them.
void StartForms(Edition edition, const StartHooks& hooks = {});
// The same with the questionnaire's files in folder and the windows on the given screens.
void StartForms(Edition edition, const QuestionnaireFolder& folder, const Screens& screens,
                const StartHooks& hooks = {});
void DestroyForms();
// What the editor tells the main window: its closing gives the main window back its input, and a
// choice in a condition row takes the focus off the main window's lists.
void ConnectEditor(TForm2* editor, TForm1* mainWindow);

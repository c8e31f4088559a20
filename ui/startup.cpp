#include "startup.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "kit/activation.h"
#include "kit/messages.h"
#include "kit/qttranslation.h"
#include "kit/windowshowing.h"

#include <QApplication>
#include <QEvent>

namespace {

// How often a running window looks whether another station saved the questionnaire: a kiosk
// shows the new questions well before the next patient sits down.
constexpr std::chrono::seconds QuestionnaireLook{5};

void CreateOwnedForms(Edition edition, const Screens& screens)
{
    Form2 = new TForm2(Form1, Form1->folder(), screens);
    ConnectEditor(Form2, Form1);
    Form3 = new TForm3(edition, Form1, Form1->folder(), screens);
    Form1->setMenuWindows(Form2, Form3);
    Form1->activationWatcher()->addOwnWindow(Form2);
    Form1->activationWatcher()->addOwnWindow(Form3);
}

// Runs the activation that follows the main window's first showing and makes what the window's
// first painting does not show (the question rows out of sight, its unseen controls, the editor
// and the About window) once the window has been painted for the first time, or at once when
// input arrives before that, so that no command finds them missing.
class RestAfterFirstPaint : public QObject {
public:
    RestAfterFirstPaint(Edition edition, const Screens& screens,
                        const std::function<void()>& firstPainted)
        : QObject(Form1), edition_(edition), screens_(screens), firstPainted_(firstPainted)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == Form1 && event->type() == QEvent::Paint && !posted_) {
            // Queued: the painted window reaches the screen first.
            posted_ = true;
            QMetaObject::invokeMethod(this, &RestAfterFirstPaint::create, Qt::QueuedConnection);
        } else if (IsInput(event->type()) && InMainWindow(watched)) {
            create();
        }
        return false;
    }

private:
    // Input to a message box of the start-up (an error in the first build) commands nothing.
    static bool InMainWindow(QObject* watched)
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        return widget && widget->window() == Form1;
    }

    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
        }
    }

    void create()
    {
        // Once: an error box of the activation's build runs events of its own meanwhile.
        if (started_)
            return;
        started_ = true;
        qApp->removeEventFilter(this);
        // Qt makes its menus and dialogs only when they are used, none before this; first, so
        // that a menu the very first input opens is Russian already.
        InstallQtTranslation(QtTranslationsFolder());
        if (firstPainted_)
            firstPainted_();
        // The rows the first build left for later are made, then the activation that follows the
        // first showing reads the list again; from the same list it keeps the page.
        RunGuarded([] { Form1->finishQuestionPage(); });
        RunGuarded([] { Form1->FormShow(Form1); });
        Form1->createUnseenControls();
        CreateOwnedForms(edition_, screens_);
        Form1->followQuestionnaire(QuestionnaireLook);
        deleteLater();
    }

    Edition edition_;
    const Screens& screens_;
    std::function<void()> firstPainted_;
    bool posted_ = false;
    bool started_ = false;
};

} // namespace

void ConnectEditor(TForm2* editor, TForm1* mainWindow)
{
    QObject::connect(editor, &TForm2::closed, mainWindow,
                     [mainWindow] { mainWindow->setEnabled(true); });
    QObject::connect(editor, &TForm2::conditionListChosen, mainWindow, [mainWindow](QObject* list) {
        RunGuarded([mainWindow, list] { mainWindow->Control0(list); });
    });
}

void CreateForms(Edition edition, const QuestionnaireFolder& folder, const Screens& screens)
{
    Form1 = new TForm1(edition, folder, screens);
    Form1->createUnseenControls();
    CreateOwnedForms(edition, screens);
}

void ShowMainWindow()
{
    ShowInFront(Form1);
    RunGuarded([] { Form1->FormShow(Form1); });
}

void StartForms(Edition edition, const StartHooks& hooks)
{
    // The questionnaire's files lie in the folder the program was started in.
    StartForms(edition, QuestionnaireFolder(), Screens::system(), hooks);
}

void StartForms(Edition edition, const QuestionnaireFolder& folder, const Screens& screens,
                const StartHooks& hooks)
{
    Form1 = new TForm1(edition, folder, screens);
    Form1->buildQuestionRowsInSightFirst();
    new RestAfterFirstPaint(edition, screens, hooks.firstPainted);
    if (hooks.windowMade) {
        Form1->winId();
        hooks.windowMade(Form1);
    }
    ShowInFront(Form1);
}

void DestroyForms()
{
    // The editor and the About window are children of the main window and go with it.
    delete Form1;
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
}

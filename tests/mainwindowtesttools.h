#pragma once

// What the questionnaire window's tests share: a working folder of their own seeded with fixture
// files, the program's windows started as the program starts them, and the generated controls.

#include "Unit1.h"
#include "codepage.h"
#include "forms.h"
#include "kit/activation.h"
#include "kit/autolabel.h"
#include "kit/fonts.h"
#include "kit/keyboardcues.h"
#include "kit/messages.h"
#include "kit/picture.h"
#include "kit/plaincombo.h"
#include "kit/plate.h"
#include "kit/screens.h"
#include "kit/scrollbox.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

inline QString UiFixture(const QString& name)
{
    return QStringLiteral(SYMPTRA_FIXTURES "/ui/") + name;
}

// Puts a fixture file into the working folder under the name the program reads.
inline void PutFixture(const QString& fixture, const QString& as)
{
    QFile::remove(as);
    QVERIFY2(QFile::copy(UiFixture(fixture), as), qPrintable(fixture));
}

inline void RemoveFile(const QString& name)
{
    QVERIFY(QFile::remove(name));
}

// The program's state as it is at start-up.
inline void ResetModuleState()
{
    QuestData = {};
    TextData = {};
    QuestRows.clear();
    RecommendImage = nullptr;
    BackImage = nullptr;
    ScaleX = 1;
    ScaleY = 1;
    SavedText.clear();
    Age = 0;
    Sex = 0;
    IllnessDay = 0;
}

// A screen of the given size alone on the desktop; its work area is all of it unless given.
class TestScreen : public Screens {
public:
    TestScreen(int width, int height, const QRect& workArea = QRect())
        : size_(width, height), workArea_(workArea.isNull() ? QRect(QPoint(), size_) : workArea)
    {
    }
    int primaryWidth() const override { return size_.width(); }
    QRect desktop() const override { return QRect(QPoint(), size_); }
    QRect workArea() const override { return workArea_; }

private:
    QSize size_;
    QRect workArea_;
};

// One test's world: its own current folder, a screen wide enough for no scaling, and the windows
// once started; everything is gone again when it ends.
class ProgramWorld {
public:
    ProgramWorld()
    {
        QVERIFY(dir_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        ResetModuleState();
        // Every test starts as a mouse user until it presses a key.
        SetKeyboardInUse(false);
    }
    ~ProgramWorld()
    {
        DestroyForms();
        ResetModuleState();
        QDir::setCurrent(previous_);
    }
    ProgramWorld(const ProgramWorld&) = delete;
    ProgramWorld& operator=(const ProgramWorld&) = delete;

    // The sample-like folder: a list, the texts and the plate picture.
    void seed(const QString& list, const QString& texts = QString())
    {
        PutFixture(list, QStringLiteral("List.txt"));
        if (!texts.isEmpty())
            PutFixture(texts, QStringLiteral("textsFile.txt"));
        PutFixture(QStringLiteral("button.png"), QStringLiteral("button.png"));
    }

    // The screen the windows are started on.
    const TestScreen& screen() const { return screen_; }
    void setScreen(const TestScreen& screen) { screen_ = screen; }

    // Creates the windows and shows the main window as start-up does.
    void start(Edition edition = Edition::User)
    {
        CreateForms(edition, screen_);
        ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    // The main window coming back from another of the program's windows.
    static void activate() { emit Form1->activationWatcher()->activated(); }

private:
    QTemporaryDir dir_;
    QString previous_;
    TestScreen screen_{1920, 1080};
};

// The controls of a kind that stand on a page, generated ones included.
template <typename T> int CountOn(const ScrollBox* box)
{
    return static_cast<int>(box->content()->findChildren<T*>(Qt::FindDirectChildrenOnly).size());
}

inline QList<int> ChosenIndexes()
{
    QList<int> chosen;
    for (const QuestRow& row : QuestRows)
        chosen.append(row.Combo ? row.Combo->currentIndex() : -1);
    return chosen;
}

inline void Choose(const QList<int>& answers)
{
    QCOMPARE(static_cast<qsizetype>(QuestRows.size()), answers.size());
    for (qsizetype i = 0; i < answers.size(); ++i)
        QuestRows[i].Combo->setCurrentIndex(answers[i]);
}

// The offscreen platform warns about every fixed-size window and every raise; nothing to see.
inline QtMessageHandler& TestLibraryHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                                   const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    TestLibraryHandler()(type, context, message);
}

inline void InitUiTestCase()
{
    TestLibraryHandler() = qInstallMessageHandler(QuietOffscreenWarnings);
    UseKeyboardCues(QStringLiteral("Fusion"));
    RegisterFonts();
    SetCodePage("UTF-8");
}

// No window of a test may outlive it.
inline void VerifyNoWindowLeft()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(
        QApplication::topLevelWidgets().isEmpty(),
        qPrintable(QStringLiteral("%1 windows left").arg(QApplication::topLevelWidgets().size())));
}

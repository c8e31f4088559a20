#pragma once

// What the questionnaire window's tests share, beyond what every GUI test shares
// (guitesttools.h): a working folder seeded with fixture files, the program's windows started as
// the program starts them on a screen of the test's choice, and the generated controls.

#include "Unit1.h"
#include "forms.h"
#include "guitesttools.h"
#include "kit/activation.h"
#include "kit/autolabel.h"
#include "kit/picture.h"
#include "kit/plaincombo.h"
#include "kit/plate.h"
#include "kit/screens.h"
#include "kit/scrollbox.h"
#include "programstate.h"
#include "startup.h"

#include <QFile>

inline QString UiFixture(const QString& name)
{
    return QStringLiteral(SYMPTRA_FIXTURES "/ui/") + name;
}

// The texts of results/textsFile.txt, in file order; one.txt holds the first, wrapped.txt the
// third.
inline const QStringList ResultsTexts{
    QStringLiteral("Пейте больше тёплой жидкости."),
    QStringLiteral("Кашель пройдёт быстрее, если дышать влажным воздухом."),
    QStringLiteral("При высокой температуре пейте жаропонижающее средство, которое вам уже "
                   "подходило раньше, и вызовите врача на дом, если температура держится дольше "
                   "трёх дней или растёт, несмотря на лекарство, или если появились новые жалобы."),
    QStringLiteral("Вы, скорее всего, справитесь с болезнью дома.")};

// Puts a fixture file into the test's folder under the name the program reads.
inline void PutFixture(const QString& fixture, const QString& as)
{
    QFile::remove(TestFile(as));
    QVERIFY2(QFile::copy(UiFixture(fixture), TestFile(as)), qPrintable(fixture));
}

inline void RemoveFile(const QString& name)
{
    QVERIFY(QFile::remove(TestFile(name)));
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

// One test's world: its own folder, the message boxes captured, a screen wide enough for
// no scaling, and the windows once started; everything is gone again when it ends.
class ProgramWorld : public GuiTestWorld {
public:
    ProgramWorld() { ResetProgramState(); }
    ~ProgramWorld()
    {
        DestroyForms();
        ResetProgramState();
    }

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
        CreateForms(edition, TestQuestionnaireFolder(), screen_);
        ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }

    // The main window coming back from another of the program's windows.
    static void activate() { emit Form1->activationWatcher()->activated(); }

private:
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
    for (const QuestRow& row : Form1->QuestRows)
        chosen.append(row.Combo ? row.Combo->currentIndex() : -1);
    return chosen;
}

inline void Choose(const QList<int>& answers)
{
    QCOMPARE(static_cast<qsizetype>(Form1->QuestRows.size()), answers.size());
    for (qsizetype i = 0; i < answers.size(); ++i)
        Form1->QuestRows[i].Combo->setCurrentIndex(answers[i]);
}

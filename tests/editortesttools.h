#pragma once

// What the editor's tests share, beyond what every GUI test shares (guitesttools.h): a working
// folder seeded with fixture files, a fresh editor over it, and access to its controls by name.

#include "Unit2.h"
#include "forms.h"
#include "guitesttools.h"
#include "kit/editcombo.h"
#include "kit/memo.h"
#include "kit/plaincombo.h"
#include "programstate.h"
#include "startup.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

inline QString FixturePath(const QString& name)
{
    return QStringLiteral(SYMPTRA_FIXTURES "/editor/") + name;
}

// Files named by their bare names lie in the test's folder.
inline QByteArray ReadBytes(const QString& file)
{
    QFile f(TestFile(file));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

inline void WriteBytes(const QString& file, const QByteArray& bytes)
{
    QFile f(TestFile(file));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Lines ended by CR LF, as the program writes them.
inline QByteArray CrLf(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// One test's world: its own folder, the message boxes captured and an editor that is
// not yet shown.
class EditorWorld : public GuiTestWorld {
public:
    // Without an editor of its own, for tests that create all three windows as start-up does.
    // Every window the test made goes with the world, also when the test stops half-way.
    explicit EditorWorld(bool ownEditor = true) : ownEditor_(ownEditor)
    {
        ResetProgramState();
        if (ownEditor_)
            Form2 = new TForm2(nullptr, TestQuestionnaireFolder());
    }
    ~EditorWorld()
    {
        if (ownEditor_) {
            delete Form2;
            Form2 = nullptr;
        }
        DestroyForms();
    }

    // Copies the files of a fixture folder into the test's folder.
    void seed(const QString& fixture)
    {
        const QDir source(FixturePath(fixture));
        for (const QString& name : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(source.filePath(name), TestFile(name)));
    }

    // The administrator edition started over the seeded folder as the program starts, with the
    // sample's plate picture; for a world without an editor of its own.
    void startProgram()
    {
        QVERIFY(QFile::copy(QStringLiteral(SYMPTRA_SAMPLES "/button.png"), TestFile("button.png")));
        CreateForms(Edition::Administrator, TestQuestionnaireFolder());
        ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void showEditor()
    {
        Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
    }

private:
    bool ownEditor_;
};

template <typename T> T* Control(const char* name)
{
    T* control = Form2->findChild<T*>(QLatin1String(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

inline EditCombo* QuestionsList()
{
    return Control<EditCombo>("Questions");
}
inline EditCombo* TextsList()
{
    return Control<EditCombo>("Texts");
}
inline Memo* QuestionMemo()
{
    return Control<Memo>("ViewText");
}
inline Memo* TextMemo()
{
    return Control<Memo>("ViewText1");
}
inline void Click(const char* button)
{
    QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
}

inline QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

// Picks an item the way the user does, raising the list's events.
inline void Pick(QComboBox* list, int index)
{
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Gives the question memo the focus, as a click into it does.
inline void EnterMemo(Memo* memo)
{
    // A window owned by another counts as active before it has the focus, so wait for that.
    memo->window()->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), memo->window()->windowHandle());
    if (memo->hasFocus())
        memo->clearFocus();
    memo->setFocus(Qt::MouseFocusReason);
    QVERIFY(memo->hasFocus());
}

inline QStringList RowTexts(const std::vector<std::u16string>& strings)
{
    QStringList result;
    for (const auto& s : strings)
        result.append(QString::fromStdU16String(s));
    return result;
}

inline QList<int> Codes(const TArrInt& codes)
{
    return QList<int>(codes.begin(), codes.end());
}

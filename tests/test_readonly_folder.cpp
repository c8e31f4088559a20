// A questionnaire folder its user may only read, as a clinic's shared folder is for everyone but
// the administrators: the user edition shows the questionnaire as usual, and the administrator
// edition's "Применить" is refused with the error of a missing right and writes nothing.
// Root writes in any folder: run as another user (CTest does so through runuser when it runs as
// root); as root the cases skip themselves.

#include "editortesttools.h"

#include "Unit1.h"
#include "startup.h"

#include <QAction>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The test's folder without the right to write in it, given back when the case ends so that
// the folder can be removed.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(bool filesToo) : filesToo_(filesToo)
    {
        setModes(filesToo_ ? 0444 : 0644, 0555);
    }
    ~ReadOnlyFolder() { setModes(0644, 0755); }

private:
    void setModes(mode_t files, mode_t folder)
    {
        const QDir dir(TestFolderPath());
        for (const QString& name : dir.entryList(QDir::Files))
            chmod(dir.filePath(name).toLocal8Bit().constData(), files);
        chmod(TestFolderPath().toLocal8Bit().constData(), folder);
    }
    bool filesToo_;
};

QStringList FolderEntries()
{
    return QDir(TestFolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestReadOnlyFolder : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (geteuid() == 0)
            QSKIP("root writes in any folder: run as a user who is not root");
    }
    void userEditionReadsTheQuestionnaire();
    void saveIsRefusedAndWritesNothing_data();
    void saveIsRefusedAndWritesNothing();
};

void TestReadOnlyFolder::userEditionReadsTheQuestionnaire()
{
    EditorWorld world(false);
    world.seed("basic");
    QVERIFY(QFile::copy(QStringLiteral(SYMPTRA_SAMPLES "/button.png"), TestFile("button.png")));
    const ReadOnlyFolder readOnly(true);
    CreateForms(Edition::User, TestQuestionnaireFolder());
    ShowMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QCOMPARE(Form1->QuestRows.size(), 3u);
    QCOMPARE(world.boxes.errors, QStringList());
}

void TestReadOnlyFolder::saveIsRefusedAndWritesNothing_data()
{
    QTest::addColumn<bool>("filesToo");
    QTest::newRow("the folder read-only, its files not") << false;
    QTest::newRow("the folder and its files read-only") << true;
}

void TestReadOnlyFolder::saveIsRefusedAndWritesNothing()
{
    QFETCH(bool, filesToo);
    EditorWorld world(false);
    world.seed("basic");
    const QByteArray list = ReadBytes("List.txt");
    const QByteArray texts = ReadBytes("textsFile.txt");
    world.startProgram();
    const QStringList entries = FolderEntries();
    const ReadOnlyFolder readOnly(filesToo);

    Form1->findChild<QAction*>(QStringLiteral("N1"))->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    QCOMPARE(world.boxes.errors, QStringList());
    Click("Add"); // a change to save
    Click("Button5");
    QCOMPARE(world.boxes.errors, QStringList{"File access denied."});
    QCOMPARE(ReadBytes("List.txt"), list);
    QCOMPARE(ReadBytes("textsFile.txt"), texts);
    QCOMPARE(FolderEntries(), entries);
}

QTEST_MAIN(TestReadOnlyFolder)
#include "test_readonly_folder.moc"

// Qt's own texts in Russian: the standard context menus of the text boxes and scroll bars and the
// standard buttons, from the translation the program ships or finds in the system's Qt; and a
// translation that is missing or damaged leaves them in English without a word to the user.
#include "guitesttools.h"
#include "kit/editcombo.h"
#include "kit/memo.h"
#include "kit/qttranslation.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>

namespace {

// A menu's commands as a user reads them: without the accelerator marks and the keys after a tab.
QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        captions << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }
    return captions;
}

// The standard context menu of a text box, made as a right click on it makes it.
using TextBoxMenu = std::function<std::unique_ptr<QMenu>(QWidget& parent)>;

std::unique_ptr<QMenu> LineEditMenu(QWidget& parent)
{
    auto* edit = new QLineEdit(QStringLiteral("Температура"), &parent);
    edit->selectAll();
    return std::unique_ptr<QMenu>(edit->createStandardContextMenu());
}

std::unique_ptr<QMenu> MemoMenu(QWidget& parent, bool readOnly)
{
    auto* memo = new Memo(&parent);
    memo->setLines({QStringLiteral("Пейте больше тёплой жидкости.")});
    memo->setReadOnly(readOnly);
    memo->selectAll();
    return std::unique_ptr<QMenu>(memo->createStandardContextMenu());
}

std::unique_ptr<QMenu> ComboMenu(QWidget& parent)
{
    auto* combo = new EditCombo(&parent);
    combo->setEditText(QStringLiteral("Вопросы"));
    combo->lineEdit()->selectAll();
    return std::unique_ptr<QMenu>(combo->lineEdit()->createStandardContextMenu());
}

// The commands of the menu a right click on a scroll bar opens (it runs while it is open).
QStringList ScrollBarMenuCaptions()
{
    QWidget window;
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    bar->setRange(0, 100);
    bar->resize(17, 300);
    window.show();
    QStringList captions;
    QTimer::singleShot(0, [&captions] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            captions = Captions(*menu);
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(8, 150),
                            bar->mapToGlobal(QPoint(8, 150)));
    QApplication::sendEvent(bar, &event);
    return captions;
}

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitGuiTestCase();
        // The program's language is Russian whatever the locale says.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup()
    {
        delete translator_;
        VerifyNoWindowLeft();
    }

    void textBoxMenusAreRussian_data();
    void textBoxMenusAreRussian();
    void scrollBarMenuIsRussian();
    void standardButtonsAreRussian();
    void fileDialogTypesAreRussian();
    void missingOrDamagedTranslationLeavesEnglishUnsaid_data();
    void missingOrDamagedTranslationLeavesEnglishUnsaid();

private:
    QPointer<QTranslator> translator_;
};

void TestTranslation::textBoxMenusAreRussian_data()
{
    QTest::addColumn<TextBoxMenu>("makeMenu");
    QTest::addColumn<QStringList>("captions");
    const QStringList editable{
        QStringLiteral("Отменить действие"), QStringLiteral("Повторить действие"),
        QStringLiteral("Вырезать"),          QStringLiteral("Копировать"),
        QStringLiteral("Вставить"),          QStringLiteral("Удалить"),
        QStringLiteral("Выделить всё")};
    // The recommendations on the results page.
    QTest::newRow("read-only text box")
        << TextBoxMenu([](QWidget& parent) { return MemoMenu(parent, true); })
        << QStringList{QStringLiteral("Копировать"), QStringLiteral("Выделить всё")};
    // The editor's question and text.
    QTest::newRow("text box") << TextBoxMenu([](QWidget& parent) {
        return MemoMenu(parent, false);
    }) << editable;
    QTest::newRow("single-line text box") << TextBoxMenu(LineEditMenu) << editable;
    // The editor's lists of questions and texts.
    QTest::newRow("editable list") << TextBoxMenu(ComboMenu) << editable;
}

void TestTranslation::textBoxMenusAreRussian()
{
    QFETCH(TextBoxMenu, makeMenu);
    QFETCH(QStringList, captions);
    GuiTestWorld world;
    translator_ = InstallQtTranslation(QtTranslationsFolder());
    QVERIFY2(translator_, qPrintable(QtTranslationsFolder()));
    QWidget window;
    const auto menu = makeMenu(window);
    QCOMPARE(Captions(*menu), captions);
}

void TestTranslation::scrollBarMenuIsRussian()
{
    translator_ = InstallQtTranslation(QtTranslationsFolder());
    QVERIFY(translator_);
    QCOMPARE(ScrollBarMenuCaptions(),
             (QStringList{QStringLiteral("Прокрутить сюда"), QStringLiteral("Вверх"),
                          QStringLiteral("Вниз"), QStringLiteral("На страницу вверх"),
                          QStringLiteral("На страницу вниз"), QStringLiteral("Прокрутить вверх"),
                          QStringLiteral("Прокрутить вниз")}));
}

// Those of the file and print dialogs and of the questions' boxes.
void TestTranslation::standardButtonsAreRussian()
{
    translator_ = InstallQtTranslation(QtTranslationsFolder());
    QVERIFY(translator_);
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
    QCOMPARE(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Да"));
    QCOMPARE(buttons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Нет"));
}

// The "Type" column of Qt's own file dialog, where "Сохранить в PDF…" asks for a file.
void TestTranslation::fileDialogTypesAreRussian()
{
    translator_ = InstallQtTranslation(QtTranslationsFolder());
    QVERIFY(translator_);
    const QFileIconProvider types;
#ifdef Q_OS_WIN
    const QString folder = QStringLiteral("Папка с файлами");
#else
    const QString folder = QStringLiteral("Папка");
#endif
    QCOMPARE(types.type(QFileInfo(QDir::tempPath())), folder);
    QCOMPARE(types.type(QFileInfo(QDir::rootPath())), QStringLiteral("Диск"));
    delete translator_;
    QCOMPARE(types.type(QFileInfo(QDir::rootPath())), QStringLiteral("Drive"));
}

void TestTranslation::missingOrDamagedTranslationLeavesEnglishUnsaid_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("damaged") << QByteArray("not a translation");
}

void TestTranslation::missingOrDamagedTranslationLeavesEnglishUnsaid()
{
    QFETCH(QByteArray, file);
    GuiTestWorld world;
    if (!file.isEmpty()) {
        QFile damaged(TestFile(QStringLiteral("qtbase_ru.qm")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(file);
    }
    translator_ = InstallQtTranslation(TestFolderPath());
    QVERIFY(!translator_);
    QWidget window;
    const auto menu = MemoMenu(window, true);
    QCOMPARE(Captions(*menu), (QStringList{QStringLiteral("Copy"), QStringLiteral("Select All")}));
    QVERIFY(world.boxes.errors.isEmpty());
    QVERIFY(world.boxes.messages.isEmpty());
}

QTEST_MAIN(TestTranslation)
#include "test_translation.moc"

#include "Unit2.h"

#include "editoritems.h"
#include "forms.h"
#include "interruptedsave.h"
#include "ioerror.h"
#include "kit/editcombo.h"
#include "kit/fonts.h"
#include "kit/keyboardcues.h"
#include "kit/memo.h"
#include "kit/messages.h"
#include "kit/pagecontrol.h"
#include "kit/scrollbox.h"
#include "listedits.h"
#include "textreader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>

#include <optional>

questList EditQuests;
textList EditTexts;
std::uint8_t EditedQuestion = 0;
TTab CondRows;
QPushButton* ConfirmButton = nullptr;

namespace {

constexpr int ClientWidth = 678;
constexpr int ClientHeight = 412;
constexpr unsigned WindowColour = 15595513;

template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width, int height)
{
    return place(new QPushButton(caption, parent), name, left, top, width, height);
}

Memo* textMemo(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* memo = place(new Memo(parent), name, left, top, width, height);
    memo->setFont(FontByHeight(QStringLiteral("Tahoma"), -13));
    memo->setWordWrap(true);
    memo->setScrollBars(false);
    return memo;
}

EditCombo* nameList(QWidget* parent, const char* name, const QString& text, int left, int top,
                    int width, int height)
{
    auto* list = place(new EditCombo(parent), name, left, top, width, height);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, ColorFromNumber(WindowColour));
    list->setPalette(palette);
    list->setFieldText(text);
    return list;
}

// Opens one file of the pair and notes its content from the same reading: none when it is
// missing, unknown when it cannot be read.
void OpenNoting(std::optional<TextReader>& reader, const std::filesystem::path& file,
                KnownContent& content)
{
    try {
        reader.emplace(file);
    } catch (const IoError& error) {
        if (error.code() == IoError::FileNotFound)
            content = FileContent();
        throw;
    }
    content = reader->digest();
}

} // namespace

// Owned by the main window (a dialog of it, for the window system): kept in front of it, with no
// taskbar entry of its own.
TForm2::TForm2(QWidget* owner, const QuestionnaireFolder& folder, const Screens& screens)
    : QMainWindow(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      folder_(folder), showing_(screens)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Администратор"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorFromNumber(WindowColour));
    setPalette(palette);
    setFont(FontByHeight(QStringLiteral("Tahoma"), -11));

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client_);
    createControls();
    createMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connectEvents();
}

TForm2::~TForm2()
{
    // The scroll box destroys the generated controls with the window.
    CondRows.clear();
    ConfirmButton = nullptr;
}

void TForm2::createControls()
{
    Button5 = button(client_, "Button5", QStringLiteral("Применить"), 426, 371, 75, 25);
    Button3 = button(client_, "Button3", QStringLiteral("Отменить"), 507, 371, 75, 25);
    Button4 = button(client_, "Button4", QStringLiteral("Выход"), 588, 371, 75, 25);
    PageControl1 = place(new PageControl(client_), "PageControl1", 0, 0, 673, 361);
    TabSheet1 = PageControl1->addPage(QStringLiteral("TabSheet1"));
    TabSheet2 = PageControl1->addPage(QStringLiteral("TabSheet2"));

    Questions = nameList(TabSheet1, "Questions", QStringLiteral("Вопросы"), 4, 10, 492, 21);
    Add = button(TabSheet1, "Add", QStringLiteral("Добавить"), 506, 8, 75, 25);
    Del = button(TabSheet1, "Del", QStringLiteral("Удалить"), 587, 8, 75, 25);
    ViewText = textMemo(TabSheet1, "ViewText", 3, 49, 659, 268);
    Edit1 = place(new QLineEdit(TabSheet1), "Edit1", 3, 325, 65, 21);
    Edit2 = place(new QLineEdit(TabSheet1), "Edit2", 74, 325, 65, 21);
    Chang = button(TabSheet1, "Chang", QStringLiteral("Поменять местами"), 145, 323, 121, 25);
    Button1 =
        button(TabSheet1, "Button1", QStringLiteral("Подтвердить изменения"), 506, 323, 156, 25);

    ScrollBox1 = place(new ScrollBox(TabSheet2), "ScrollBox1", 0, 0, 665, 351);
    QWidget* box = ScrollBox1->content();
    Texts = nameList(box, "Texts", QStringLiteral("Тексты"), 4, 10, 477, 21);
    Button2 = button(box, "Button2", QStringLiteral("Добавить"), 487, 8, 75, 25);
    Button6 = button(box, "Button6", QStringLiteral("Удалить"), 568, 8, 75, 25);
    ViewText1 = textMemo(box, "ViewText1", 3, 49, 640, 268);

    // What screen readers call the fields that have no caption of their own.
    ViewText->setAccessibleName(QStringLiteral("Вопрос и ответы"));
    ViewText->setAccessibleDescription(
        QStringLiteral("Первая строка — текст вопроса, каждая следующая — один ответ"));
    ViewText1->setAccessibleName(QStringLiteral("Текст рекомендации"));
    Edit1->setAccessibleName(QStringLiteral("Первый вопрос, номер"));
    Edit2->setAccessibleName(QStringLiteral("Второй вопрос, номер"));
    for (QLineEdit* field : {Edit1, Edit2})
        field->setAccessibleDescription(
            QStringLiteral("Два вопроса с этими номерами меняются местами по кнопке «Поменять "
                           "местами»"));
}

void TForm2::createMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menu bar keeps the system's colours, not the window's.
    MainMenu1->setPalette(QApplication::palette());
    // "&" marks each accelerator letter (Alt+letter); it shows only as an underline.
    N1 = MainMenu1->addMenu(QStringLiteral("&Выбор редактора"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(QStringLiteral("Редактор &текста"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = N1->addAction(QStringLiteral("Редактор &вопросов"));
    N3->setObjectName(QStringLiteral("N3"));
    AddMenuBarKey(MainMenu1);
}

void TForm2::connectEvents()
{
    const auto guarded = [this](void (TForm2::*handler)(QObject*), QObject* sender) {
        return [this, handler, sender] { RunGuarded([&] { (this->*handler)(sender); }); };
    };
    connect(Button5, &QPushButton::clicked, this, guarded(&TForm2::Button5Click, Button5));
    connect(Button3, &QPushButton::clicked, this, guarded(&TForm2::FormShow, Button3));
    // "Выход" and Esc leave the editor the way its close box does.
    connect(Button4, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    connect(Questions, &EditCombo::changed, this, guarded(&TForm2::QuestionsChange, Questions));
    connect(Add, &QPushButton::clicked, this, guarded(&TForm2::AddClick, Add));
    connect(Del, &QPushButton::clicked, this, guarded(&TForm2::DelClick, Del));
    connect(ViewText, &Memo::focusReceived, this, guarded(&TForm2::ViewTextEnter, ViewText));
    connect(Chang, &QPushButton::clicked, this, guarded(&TForm2::ChangClick, Chang));
    connect(Button1, &QPushButton::clicked, this, guarded(&TForm2::ViewTextExit, Button1));
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);

    // Picking an item raises changed() as well as selected(), so one connection serves both.
    connect(Texts, &EditCombo::changed, this, guarded(&TForm2::TextsSelect, Texts));
    connect(Button2, &QPushButton::clicked, this, guarded(&TForm2::Button2Click, Button2));
    connect(Button6, &QPushButton::clicked, this, guarded(&TForm2::Button6Click, Button6));

    connect(N2, &QAction::triggered, this, guarded(&TForm2::N2Click, N2));
    connect(N3, &QAction::triggered, this, guarded(&TForm2::N3Click, N3));
}

void TForm2::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    showing_.handle(this, event, [this] { FormShow(this); });
}

void TForm2::closeEvent(QCloseEvent* event)
{
    RunGuarded([this] { FormClose(this); });
    // Accepted: the editor is only hidden, its controls and memory stay.
    QMainWindow::closeEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Edit1 || watched == Edit2) && event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        if (IsEditingShortcut(press) || TypesNoCharacter(press))
            return false;
        bool discarded = false;
        for (QChar key : press->text()) {
            RunGuarded([&] { Edit1KeyPress(watched, key); });
            discarded = discarded || key.isNull();
        }
        return discarded;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm2::FormShow(QObject*)
{
    // Read first, then shown: memory gets what this load reads, also when it stops half-way, so
    // that nothing of an earlier load stays behind to be saved with it; the list items then name
    // exactly the entries held. The memo and the rows of the text shown last stay until another
    // text is chosen.
    questList quests;
    textList texts;
    const auto showRead = qScopeGuard([this, &quests, &texts] {
        EditQuests = std::move(quests);
        EditTexts = std::move(texts);
        Questions->clear();
        Questions->addItems(NumberedItems(QStringLiteral("Вопрос "), EditQuests.n));
        Questions->setFieldText(QStringLiteral("Вопросы"));
        Texts->clear();
        Texts->addItems(NumberedItems(QStringLiteral("Текст "), EditTexts.n));
        Texts->setFieldText(QStringLiteral("Тексты"));
    });

    // Until a file is read to its end, a save would lose what was not read.
    unreadFiles_ = {QStringLiteral("List.txt"), QStringLiteral("textsFile.txt")};
    loaded_ = {};
    // Both files are read as one save left them.
    folder_.finishInterruptedSave();
    std::optional<TextReader> listFile;
    OpenNoting(listFile, folder_.listFile(), loaded_.list);
    ViewText->clearLines();
    const std::uint8_t questionCount = ReadCount(*listFile);
    for (int i = 0; i < questionCount; ++i) {
        ChangeEntries(quests, [&listFile](std::vector<quest>& questions) {
            ReadQuest(*listFile, questions.emplace_back());
        });
    }
    listFile->close();
    unreadFiles_.removeFirst();

    // A save in another copy of the program that was left half-done meanwhile would pair the
    // list just read with texts of another save.
    FinishInterruptedSaveOf(folder_.textsFile());
    std::optional<TextReader> textsFile;
    OpenNoting(textsFile, folder_.textsFile(), loaded_.texts);
    const std::uint8_t textCount = ReadCount(*textsFile);
    const int questions = static_cast<int>(quests.questions.size());
    for (int i = 0; i < textCount; ++i) {
        ChangeEntries(texts, [&textsFile, questions](std::vector<tex>& entries) {
            tex& t = entries.emplace_back();
            try {
                ReadTex(*textsFile, t, questions);
            } catch (const IoError&) {
                // The code that could not be read is no condition.
                if (!t.answers.empty())
                    t.answers.pop_back();
                throw;
            }
        });
    }
    textsFile->close();
    unreadFiles_.clear();
}

void TForm2::FormClose(QObject*)
{
    emit closed();
}

void TForm2::N2Click(QObject* sender)
{
    PageControl1->setActivePageIndex(1);
    FormShow(sender);
}

void TForm2::N3Click(QObject* sender)
{
    PageControl1->setActivePageIndex(0);
    FormShow(sender);
}

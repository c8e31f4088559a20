#include "Unit1.h"

#include "designpictures.h"
#include "kit/activation.h"
#include "kit/autolabel.h"
#include "kit/fonts.h"
#include "kit/keyboardcues.h"
#include "kit/memo.h"
#include "kit/messages.h"
#include "kit/pagecontrol.h"
#include "kit/picture.h"
#include "kit/plaincombo.h"
#include "kit/plate.h"
#include "kit/rounding.h"
#include "kit/scrollbox.h"
#include "kit/windowframe.h"

#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QShowEvent>

namespace {

constexpr int ClientWidth = 850;
constexpr int ClientHeight = 970;
// The left of the patient-data row and of the questions under it.
constexpr int PatientRowLeft = 32;
constexpr unsigned WindowColor = 15595513;
constexpr unsigned ProductColor = 7172827;
constexpr unsigned FieldColor = 3647090;
// Below this width the window shrinks once to fit.
constexpr int DesignScreenWidth = 1792;

AutoLabel* CreateLabel(QWidget* parent, const char* name, int left, int top, const QString& caption,
                       int fontHeight, int styles, bool visible)
{
    auto* label = new AutoLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(FontByHeight(QStringLiteral("Tahoma"), fontHeight, styles));
    label->setCaption(caption);
    label->move(left, top);
    label->setVisible(visible);
    return label;
}

Picture* CreateDesignPlate(QWidget* parent, const char* name, int left, int top,
                           const QImage& picture)
{
    auto* plate = new Picture(parent);
    plate->setObjectName(QLatin1String(name));
    plate->move(left, top);
    plate->setAutoSize(true);
    plate->setImage(picture);
    plate->hide();
    return plate;
}

// Sets a label's font to its size in whole points times the factor, rounded; the label then
// fits itself to its text.
void ScaleLabelFont(AutoLabel* label, double factor)
{
    QFont font = label->font();
    font.setPixelSize(PointsToPixels(rnd(FontPoints(font) * factor)));
    label->setFont(font);
}

void ScaleLabel(AutoLabel* label, double factorX, double factorY)
{
    label->move(rnd(label->x() * factorX), label->y());
    label->resize(rnd(label->width() * factorX), rnd(label->height() * factorY));
    ScaleLabelFont(label, factorX);
}

} // namespace

TForm1::TForm1(Edition edition, const QuestionnaireFolder& folder, const Screens& screens,
               QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      edition_(edition), folder_(folder), screens_(screens), watcher_(new ActivationWatcher(this)),
      showing_(screens)
{
    showing_.setRefit([this](const QMargins& frame) { fitToScreen(frame); });
    setWindowTitle(QStringLiteral("Опросник"));
    createControls();
    createMenu();
    connectEvents();
    // The window itself holds the focus at first, as after a pick with the mouse; Tab leads to
    // the first question.
    setFocus(Qt::OtherFocusReason);
    RunGuarded([this] { FormCreate(this); });
}

void TForm1::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(ClientWidth, ClientHeight);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, ColorFromNumber(WindowColor));
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    client->setFont(FontByHeight(QStringLiteral("Tahoma"), -11));
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QString tahoma = QStringLiteral("Tahoma");
    // The patient-data row's labels come with the rest of that hidden row.
    Label4 =
        CreateLabel(client, "Label4", 670, 15, QStringLiteral("Symptra V1.1"), -13, Bold, true);
    Label4->setTextColor(ColorFromNumber(ProductColor));
    Label5 =
        CreateLabel(client, "Label5", 32, 13, QStringLiteral("Данные пациента"), -15, Bold, true);

    PageControl1 = new PageControl(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 37, 850, 933);
    PageControl1->setFont(FontByHeight(tahoma, -11));
    PageControl1->setFocusPolicy(Qt::NoFocus);
    TabSheet1 = PageControl1->addPage(QStringLiteral("TabSheet1"));
    ScrollBox1 = new ScrollBox(TabSheet1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(0, 0, 841, 921);
    // The box is no stop of its own for the Tab key, which would rest on nothing visible; the
    // controls in it come into sight as the keyboard reaches them.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    TabSheet2 = PageControl1->addPage(QStringLiteral("TabSheet2"));
    ScrollBox2 = new ScrollBox(TabSheet2);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setGeometry(0, -5, 841, 860);
    ScrollBox2->setFocusPolicy(Qt::NoFocus);
    PageControl1->setActivePageIndex(0);
}

void TForm1::createUnseenControls()
{
    if (Notes)
        return;
    QWidget* client = centralWidget();
    createPatientLabels(client);
    const QImage plate(DesignPicture(QStringLiteral("plate.png")));
    Image1 = CreateDesignPlate(client, "Image1", 384, 56, plate);
    Image1->setCenter(true);
    Image2 = CreateDesignPlate(client, "Image2", 112, 56, plate);
    Image3 = CreateDesignPlate(client, "Image3", 695, 56, plate);
    // Under the labels of the row, as the window's description stacks them.
    for (Picture* image : {Image3, Image2, Image1})
        image->lower();
    createPatientFields(client);

    const QString tahoma = QStringLiteral("Tahoma");
    Notes = new Memo(ScrollBox2->content());
    Notes->setObjectName(QStringLiteral("Notes"));
    Notes->setGeometry(28, 16, 787, 169);
    Notes->setReadOnly(true);
    Notes->setBorder(false);
    Notes->setWordWrap(true);
    Notes->setScrollBars(false);
    Notes->setBackgroundColor(ColorFromNumber(WindowColor));
    Notes->setFont(FontByHeight(tahoma, 17));
    Notes->setAccessibleName(QStringLiteral("Рекомендации"));
    Notes->setKeyboardReading(true);
    // The reading caret of the results keeps in sight as it moves down the page.
    connect(Notes, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (Notes->hasFocus()) {
            const QRect caret = Notes->cursorRect().translated(Notes->pos());
            ScrollBox2->ensureVisible(caret.center().x(), caret.center().y(), 0, caret.height());
        }
    });
}

void TForm1::createPatientLabels(QWidget* client)
{
    Label1 = CreateLabel(client, "Label1", PatientRowLeft, 63, QStringLiteral("Возраст"), -17,
                         Plain, false);
    Label2 = CreateLabel(client, "Label2", 336, 63, QStringLiteral("Пол"), -17, Plain, false);
    Label3 =
        CreateLabel(client, "Label3", 568, 63, QStringLiteral("День болезни"), -17, Plain, false);
    // Under the window's other labels and its pages, as the window's description stacks them.
    for (AutoLabel* label : {Label1, Label2, Label3})
        label->stackUnder(Label4);
    // Made after the window was scaled to a narrow screen, they are scaled as it was.
    if (screenFit_ && screenFit_->narrow)
        scalePatientLabels(screenFit_->scale);
}

void TForm1::scalePatientLabels(double scale)
{
    for (AutoLabel* label : {Label1, Label2, Label3})
        ScaleLabel(label, scale, scale);
}

int TForm1::questionLabelLeft() const
{
    // Under the patient-data row's first label, which moves with the window's scaling.
    return screenFit_ && screenFit_->narrow ? rnd(PatientRowLeft * screenFit_->scale)
                                            : PatientRowLeft;
}

void TForm1::createPatientFields(QWidget* client)
{
    struct FieldDesign {
        QLineEdit*& field;
        const char* name;
        int left;
        const char* text;
    };
    const FieldDesign fields[] = {
        {adge, "adge", 120, "{число}"}, {day, "day", 703, "{число}"}, {mail, "mail", 392, "{М/Ж}"}};
    for (const FieldDesign& design : fields) {
        auto* field = new QLineEdit(QString::fromUtf8(design.text), client);
        field->setObjectName(QLatin1String(design.name));
        field->setGeometry(design.left, 63, 105, 21);
        field->setAlignment(Qt::AlignCenter);
        field->setFrame(false);
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, ColorFromNumber(FieldColor));
        palette.setColor(QPalette::Text, Qt::white);
        field->setPalette(palette);
        field->setFont(FontByHeight(QStringLiteral("Tahoma"), -16));
        field->hide();
        field->installEventFilter(this);
        design.field = field;
    }
    setTabOrder(adge, day);
    setTabOrder(day, mail);
}

void TForm1::createMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // "&" marks each accelerator letter (Alt+letter); it shows only as an underline.
    dFl1 = MainMenu1->addMenu(QStringLiteral("&Администратор"));
    dFl1->setObjectName(QStringLiteral("dFl1"));
    dFl1->menuAction()->setObjectName(QStringLiteral("dFl1"));
    N1 = dFl1->addAction(QStringLiteral("&Редактирование блоков"));
    N1->setObjectName(QStringLiteral("N1"));
    dFl1->menuAction()->setVisible(edition_ == Edition::Administrator);
    N2 = MainMenu1->addMenu(QStringLiteral("&Программа"));
    N2->setObjectName(QStringLiteral("N2"));
    N2->menuAction()->setObjectName(QStringLiteral("N2"));
    N3 = N2->addAction(QStringLiteral("&Перезагрузить"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = N2->addAction(QStringLiteral("&О программе"));
    N4->setObjectName(QStringLiteral("N4"));
    N2->addSeparator();
    PrintItem = N2->addAction(QStringLiteral("Пе&чать…"));
    PrintItem->setObjectName(QStringLiteral("PrintItem"));
    PrintItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    SavePdfItem = N2->addAction(QStringLiteral("&Сохранить в PDF…"));
    SavePdfItem->setObjectName(QStringLiteral("SavePdfItem"));
    SavePdfItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Both print what the results page shows.
    for (QAction* item : {PrintItem, SavePdfItem})
        item->setEnabled(false);
    AddMenuBarKey(MainMenu1);
}

void TForm1::connectEvents()
{
    connect(watcher_, &ActivationWatcher::activated, this,
            [this] { RunGuarded([this] { FormShow(this); }); });
    connect(ScrollBox1, &ScrollBox::clicked, this,
            [this] { RunGuarded([this] { Control0(ScrollBox1); }); });
    connect(ScrollBox2, &ScrollBox::clicked, this,
            [this] { RunGuarded([this] { Control0(ScrollBox2); }); });
    connect(PageControl1, &PageControl::pageShown, this, [this](int index) {
        PrintItem->setEnabled(index == 1);
        SavePdfItem->setEnabled(index == 1);
        if (index == 1)
            RunGuarded([this] { TabSheet2Show(TabSheet2); });
    });
    // On the results page Esc and Alt+Left lead back as "Назад" does, answers kept.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left)}) {
        auto* back = new QShortcut(key, TabSheet2);
        connect(back, &QShortcut::activated, this,
                [this, back] { RunGuarded([this, back] { GoBackDown(back); }); });
    }
    connect(N1, &QAction::triggered, this, [this] { RunGuarded([this] { N1Click(N1); }); });
    connect(N3, &QAction::triggered, this, [this] { RunGuarded([this] { N3Click(N3); }); });
    connect(N4, &QAction::triggered, this, [this] { RunGuarded([this] { N2Click(N4); }); });
    connect(PrintItem, &QAction::triggered, this,
            [this] { RunGuarded([this] { PrintClick(PrintItem); }); });
    connect(SavePdfItem, &QAction::triggered, this,
            [this] { RunGuarded([this] { SavePdfClick(SavePdfItem); }); });
}

void TForm1::FormCreate(QObject*)
{
    FirstShow = true;
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    showing_.handle(this, event, [this] { FormShow(this); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // While the editor is open the main window takes no input, its close button included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::mousePressEvent(QMouseEvent* event)
{
    click_.press(event);
    QMainWindow::mousePressEvent(event);
}

void TForm1::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = click_.release(event, centralWidget()->geometry());
    QMainWindow::mouseReleaseEvent(event);
    if (click)
        RunGuarded([this] { Control0(this); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == adge || watched == day || watched == mail) {
        if (event->type() == QEvent::FocusIn)
            RunGuarded([this, watched] { mailEnter(watched); });
        else if (event->type() == QEvent::FocusOut)
            RunGuarded([this, watched] { mailExit(watched); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::Control0(QObject*)
{
    if (isActiveWindow()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* remembered = focusWidget())
        remembered->clearFocus();
}

void TForm1::ScaleToScreen()
{
    const int screenWidth = screens_.primaryWidth();
    ScreenFit fit;
    fit.narrow = screenWidth > 0 && screenWidth < DesignScreenWidth;
    if (fit.narrow) {
        ScaleX = static_cast<double>(screenWidth) / DesignScreenWidth;
        ScaleY = ScaleX;
    }
    fit.scale = ScaleX;
    fit.window = size();
    fit.client = centralWidget()->size();
    fit.page = PageControl1->geometry();
    fit.scrollBox = ScrollBox1->size();
    if (fit.narrow) {
        // Made later, the patient-data row's labels are scaled when they are made.
        if (Label1)
            scalePatientLabels(ScaleX);
        Label4->resize(rnd(Label4->width() * ScaleX), rnd(Label4->height() * ScaleY));
        ScaleLabelFont(Label4, ScaleX);
        ScaleLabel(Label5, ScaleX, ScaleY);
    }
    screenFit_ = fit;
    // Width and height are the outer size: frame, title bar and menu bar included.
    fitToScreen(WindowFrame(this));
}

void TForm1::fitToScreen(const QMargins& frame)
{
    // Before the first scaling there is nothing to fit; by the same frame, nothing changes.
    if (!screenFit_ || screenFit_->frame == frame)
        return;
    ScreenFit& fit = *screenFit_;
    fit.frame = frame;
    const QSize outer = fit.window.grownBy(frame);
    QSize wanted = outer;
    if (fit.narrow)
        wanted = QSize(rnd(outer.width() * fit.scale), rnd(outer.height() * fit.scale));
    // A window taller than the work area would put its title bar or its bottom out of reach.
    const int workHeight = screens_.workArea().height();
    const bool tooTall = workHeight > 0 && wanted.height() > workHeight;
    if (tooTall)
        wanted.setHeight(workHeight);
    // The window as designed, never fitted to another frame: nothing to do.
    if (!fit.narrow && !tooTall && size() == fit.window)
        return;

    centralWidget()->setFixedSize(fit.client + wanted - outer);
    layout()->activate();
    if (!fit.narrow && !tooTall) {
        PageControl1->setGeometry(fit.page);
        ScrollBox1->resize(fit.scrollBox);
        return;
    }
    const QSize now = size().grownBy(frame);
    const int pageTop = rnd(fit.page.y() * fit.scale);
    const int pageWidth = fit.narrow ? now.width() : fit.page.width();
    PageControl1->setGeometry(fit.page.x(), pageTop, pageWidth, now.height() - pageTop - 48);
    ScrollBox1->resize(fit.narrow ? PageControl1->width() - 10 : fit.scrollBox.width(),
                       PageControl1->height() - 9);
    // Its right edge 20 pixels left of the window's outer right edge.
    if (fit.narrow)
        Label4->move(now.width() - Label4->width() - 20, Label4->y());
}

void TForm1::N1Click(QObject*)
{
    ShowInFront(editor_);
    setEnabled(false);
    // Disabling a window disables its child windows too; the editor and the About window must
    // stay usable while the main window waits for the editor.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow())
            child->setEnabled(true);
    }
}

void TForm1::N2Click(QObject*)
{
    ShowInFront(about_);
}

void TForm1::N3Click(QObject*)
{
    pageInUse_ = false;
    PageControl1->setActivePageIndex(0);
    ScrollBox1->setVertPosition(0);
    Label5->show();
    for (const QuestRow& row : QuestRows) {
        if (row.Combo)
            row.Combo->setCurrentIndex(row.Combo->count() - 1);
    }
}

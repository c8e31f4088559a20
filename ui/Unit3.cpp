#include "Unit3.h"

#include "designpictures.h"
#include "kit/autolabel.h"
#include "kit/fonts.h"
#include "kit/messages.h"
#include "kit/picture.h"
#include "kit/scrollbox.h"
#include "textreader.h"

#include <QShowEvent>

namespace {

// The About picture drawn with two and four times the pixels, for screens that show more than one
// pixel per design pixel.
const QStringList SharperAboutPictures{QStringLiteral("about@2x.png"),
                                       QStringLiteral("about@4x.png")};

AutoLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     const QFont& font, bool wordWrap = false)
{
    auto* label = new AutoLabel(parent, caption);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setWordWrap(wordWrap);
    label->move(left, top);
    return label;
}

int Bottom(const QWidget* label)
{
    return label->y() + label->height();
}

} // namespace

// Owned by the main window (a dialog of it, for the window system): kept in front of it, with no
// taskbar entry of its own.
TForm3::TForm3(Edition edition, QWidget* owner, const QuestionnaireFolder& folder,
               const Screens& screens)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      folder_(folder), showing_(screens)
{
    // The program needs Calibri only here, so it makes it known only now.
    RegisterFont(DesignFamily::Calibri);
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(610, 360);
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);
    setAutoFillBackground(true);
    setFont(FontByHeight(QStringLiteral("Tahoma"), -11));

    const QColor link = palette().color(QPalette::Highlight);
    Title = MakeLabel(this, "Title", QStringLiteral("Опросник «Симптра»"), 80, 14,
                      FontByHeight(QStringLiteral("Calibri"), -27));
    vesion =
        MakeLabel(this, "vesion", QStringLiteral("version "), edition == Edition::User ? 440 : 464,
                  20, FontByHeight(QStringLiteral("Calibri"), -21, Underline));
    vesion->setTextColor(link);

    Image1 = new Picture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 64, 64);
    Image1->setAutoSize(true);
    Image1->load(DesignPicture(QStringLiteral("about.png")));
    QList<QImage> sharper;
    for (const QString& picture : SharperAboutPictures)
        sharper.append(ReadPngPicture(DesignPicture(picture)));
    Image1->setSharperImages(sharper);

    if (edition == Edition::User) {
        Label5 = MakeLabel(this, "Label5", QStringLiteral("основано на МР#9 МЗ РФ"), 440, 49,
                           FontByHeight(QStringLiteral("Calibri"), -13, Underline));
        Label5->setTextColor(link);
    }

    ScrollBox1 = new ScrollBox(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(0, 96, 610, 262);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QWidget* column = ScrollBox1->content();
    const QFont heading = FontByHeight(QStringLiteral("Calibri"), -19, Bold | Italic);
    const QFont value = FontByHeight(QStringLiteral("Calibri"), -19, Italic);
    author = MakeLabel(column, "author", QStringLiteral("автор проекта:"), 8, 0, heading);
    developer =
        MakeLabel(column, "developer", QStringLiteral("разработчик:"), 8, 64, heading, true);
    instructions =
        MakeLabel(column, "instructions", QStringLiteral("инструкции:"), 8, 160, heading, true);
    Label1 = MakeLabel(column, "Label1", QString(), 8, 29, value, true);
    Label2 = MakeLabel(column, "Label2", QString(), 8, 83, value, true);
    Label3 = MakeLabel(column, "Label3", QString(), 8, 131, value, true);
    Label4 = MakeLabel(column, "Label4", QString(), 8, 183, value, true);
    RightsHolder = MakeLabel(column, "RightsHolder", QStringLiteral("правообладатель:"), 8, 112,
                             heading, true);
}

void TForm3::fixWidth(AutoLabel* label)
{
    const int width = ScrollBox1->width() - 25;
    label->setWidthConstraints(label->minimumWidthConstraint(), width);
    label->setWidthConstraints(width, width);
}

void TForm3::FormShow(QObject*)
{
    TextReader file(folder_.file(u"about.txt"));
    const auto readLine = [&file] { return QString::fromStdU16String(file.readWholeLine()); };

    Title->setCaption(readLine());
    vesion->setCaption(QStringLiteral("version ") + readLine());

    // Every gap is measured from the bottom of the label above, once that label has its final
    // height, so a value that wraps pushes the rest of the column down.
    const auto stack = [&](AutoLabel* heading, AutoLabel* value, int gap) {
        const QString line = readLine();
        value->move(value->x(), Bottom(heading) + gap);
        fixWidth(value);
        value->setCaption(line);
    };
    author->move(author->x(), 0);
    stack(author, Label1, 10);
    developer->move(developer->x(), Bottom(Label1) + 20);
    stack(developer, Label2, 5);
    RightsHolder->move(RightsHolder->x(), Bottom(Label2) + 20);
    stack(RightsHolder, Label3, 5);
    instructions->move(instructions->x(), Bottom(Label3) + 20);
    stack(instructions, Label4, 5);

    file.close();
    ScrollBox1->updateRange();
}

void TForm3::showEvent(QShowEvent* event)
{
    // Only a showing from hidden reads the file, not a window coming back from being minimized.
    showing_.handle(this, event, [this] { FormShow(this); });
    // A dialog would place itself over its owner; this window is centred on the desktop once.
    QWidget::showEvent(event);
}

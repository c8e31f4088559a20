// The results page: the texts of textsFile.txt that match the chosen answers, and the way back.
#include "Unit1.h"

#include "kit/autolabel.h"
#include "kit/memo.h"
#include "kit/messages.h"
#include "kit/pagecontrol.h"
#include "kit/picture.h"
#include "kit/plaincombo.h"
#include "kit/scrollbox.h"
#include "plates.h"
#include "textreader.h"

void TForm1::CheckAnswer(QObject*)
{
    // The page's show handler runs and reports its own failures; the page switches regardless.
    PageControl1->setActivePageIndex(1);
    Label5->hide();
}

void TForm1::TabSheet2Show(QObject*)
{
    TextReader in("textsFile.txt");
    const std::uint8_t count = ReadCount(in);
    TextData.texts.resize(count);
    TextData.n = count;

    delete BackImage;
    BackImage = nullptr;
    delete BackLabel;
    BackLabel = nullptr;

    for (tex& text : TextData.texts)
        ReadTex(in, text, QuestData.n);
    in.close();

    ScrollBox2->resize(ScrollBox1->size());
    Notes->resize(ScrollBox2->width() - 40, Notes->height());
    const TArrInt chosen = ChosenAnswers(QuestRows);
    QStringList lines;
    for (const tex& text : TextData.texts) {
        if (TextMatches(text.answers, chosen, QuestData.n)) {
            lines.append(QString::fromStdU16String(text.text));
            lines.append(QString());
        }
    }
    Notes->setLines(lines);
    // One line more than the box shows, so that the last line never scrolls out of sight.
    Notes->resize(Notes->width(), (Notes->displayedLineCount() + 1) * Notes->displayedLineHeight());

    QWidget* page = ScrollBox2->content();
    const double s = ScaleX;
    BackImage = new Picture(page);
    BackImage->setObjectName(QStringLiteral("BackImage"));
    BackImage->move(BackImage->x(), Notes->y() + Notes->height() + 20);
    BackImage->show();
    PlateLoader().load(BackImage, s);
    Picture* image = BackImage;
    connect(image, &Picture::clicked, this,
            [this, image] { RunGuarded([this, image] { GoBackDown(image); }); });
    BackImage->move(ScrollBox2->width() - BackImage->width() - 17, BackImage->y());

    BackLabel = new AutoLabel(page);
    BackLabel->setObjectName(QStringLiteral("BackLabel"));
    PlaceCaptionOnPlate(BackLabel, QStringLiteral("Назад"), BackImage, s);
    BackLabel->show();
    AutoLabel* caption = BackLabel;
    connect(caption, &AutoLabel::clicked, this,
            [this, caption] { RunGuarded([this, caption] { GoBackDown(caption); }); });
    ScrollBox2->updateRange();
}

void TForm1::GoBackDown(QObject*)
{
    PageControl1->setActivePageIndex(0);
    ScrollBox1->setVertPosition(0);
    Label5->show();
}

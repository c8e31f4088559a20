// The question page: one row per question of List.txt, read at every showing and activation and
// made anew when what it was made from has changed.
#include "Unit1.h"

#include "kit/autolabel.h"
#include "kit/fonts.h"
#include "kit/messages.h"
#include "kit/picture.h"
#include "kit/plaincombo.h"
#include "kit/plate.h"
#include "kit/rounding.h"
#include "kit/scrollbox.h"
#include "plates.h"
#include "textreader.h"

#include <climits>
#include <exception>
#include <utility>

namespace {

constexpr unsigned ListColor = 3647090;

QString FromData(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

} // namespace

TArrInt ChosenAnswers(const QTab& rows)
{
    TArrInt chosen;
    chosen.reserve(rows.size());
    for (const QuestRow& row : rows)
        chosen.push_back(row.Combo ? row.Combo->currentIndex() : -1);
    return chosen;
}

void FreeQuestRows(QTab& rows, Plate*& plate)
{
    for (QuestRow& row : rows) {
        delete row.Label;
        delete row.Combo;
        delete row.Image;
        row = QuestRow();
    }
    delete plate;
    plate = nullptr;
}

namespace {

// The control of the page that had the keyboard focus: the list of a row, or the closing plate
// (given as the number of rows).
int FocusedPlace(const QWidget* focused, const QTab& rows, const Plate* plate)
{
    if (!focused)
        return -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Combo == focused)
            return static_cast<int>(i);
    }
    return focused == plate ? static_cast<int>(rows.size()) : -1;
}

QWidget* ControlAt(int place, const QTab& rows, Plate* plate)
{
    if (place < 0)
        return nullptr;
    if (static_cast<std::size_t>(place) < rows.size())
        return rows[place].Combo;
    return plate;
}

} // namespace

QWidget* TForm1::firstQuestionControl() const
{
    for (const QuestRow& row : QuestRows) {
        if (row.Combo)
            return row.Combo;
    }
    if (RecommendImage && RecommendImage->focusPolicy() != Qt::NoFocus)
        return RecommendImage;
    return nullptr;
}

TForm1::QuestionPageInputs TForm1::questionPageInputs(double scaleX, double scaleY,
                                                      PlateLoader& plates) const
{
    return {scaleX,
            scaleY,
            questionLabelLeft(),
            ScrollBox1->width(),
            ScrollBox1->content()->font(),
            plates.picture()};
}

bool TForm1::questionPageStands(const questList& read, PlateLoader& plates) const
{
    // The first build may scale the page; every later one runs with factor 1.
    if (FirstShow || !builtPage_ || read != QuestData)
        return false;
    try {
        return questionPageInputs(1, 1, plates) == *builtPage_;
    } catch (...) {
        // The build reports the picture's failure.
        return false;
    }
}

const FileContent& TForm1::pageList()
{
    if (pageListReading_) {
        pageList_ = pageListReading_->digest();
        pageListReading_.reset();
    }
    return pageList_;
}

void TForm1::buildQuestionRowsInSightFirst()
{
    rowsInSightFirst_ = true;
}

void TForm1::FormShow(QObject*)
{
    // A build whose rows wait for the window's first painting is finished before anything is
    // compared with it.
    finishQuestionPage();
    Label5->show();
    folder_.finishInterruptedSave();
    // At start-up the rows below the box's first view, and the reading of their questions, wait
    // for the window's first painting.
    const bool inSightFirst = std::exchange(rowsInSightFirst_, false);
    // Read first, then built. A count that cannot be read leaves the page as it was; a question
    // that cannot be read ends the page after the rows read before it.
    questList read;
    std::size_t readWhole = 0;
    std::exception_ptr failure;
    auto in = std::make_unique<TextReader>(folder_.listFile());
    const std::uint8_t count = ReadCount(*in);
    ChangeEntries(read, [count](std::vector<quest>& questions) { questions.resize(count); });
    // What the page is made from, told by content from another station's save of the list. At
    // start-up the digest waits until the content is first asked for, after the first painting.
    FileContent readContent;
    if (inSightFirst) {
        // The reader holds the whole file: the questions are taken from it as rows need them.
        in->close();
    } else {
        try {
            for (quest& question : read.questions) {
                ReadQuest(*in, question);
                ++readWhole;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        readContent = in->digest();
        in.reset();
    }

    // Activated right after its showing, or again after another of the program's windows, the
    // window would make the page anew from what made it: the rows stand as they are.
    PlateLoader plates(folder_);
    if (!inSightFirst && !failure && questionPageStands(read, plates)) {
        pageListReading_.reset();
        pageList_ = readContent;
        return;
    }
    builtPage_.reset();

    // A rebuild used to throw the patient's answers away; when the list has not changed since
    // the last build, every list gets its answer back.
    RowBuild build(std::move(plates));
    build.reader = std::move(in);
    build.listContent = readContent;
    build.count = static_cast<int>(readWhole);
    build.failure = failure;
    build.sameQuestions = !inSightFirst && read == QuestData;
    build.previousAnswers = ChosenAnswers(QuestRows);
    // A patient working with the keyboard stays on the list they were at.
    build.focusedPlace = FocusedPlace(focusWidget(), QuestRows, RecommendImage);

    FreeQuestRows(QuestRows, RecommendImage);
    QuestRows.assign(read.n, QuestRow());
    QuestData = std::move(read);

    ScaleX = 1;
    ScaleY = 1;
    if (FirstShow) {
        ScaleToScreen();
        FirstShow = false;
    }
    build.scale = ScaleX;
    build.labelFont = ScrollBox1->content()->font();
    build.labelFont.setPixelSize(PointsToPixels(rnd(11 * build.scale)));
    const int firstTop = rnd(20 * ScaleY);
    build.top = static_cast<std::uint16_t>(firstTop);

    buildQuestionRows(build, inSightFirst ? ScrollBox1->height() : INT_MAX);
    const int rowsToCome = build.reader ? static_cast<int>(QuestData.n) : build.count;
    if (build.next < rowsToCome && build.next > 0) {
        // Meanwhile the scroll bar tells the page's height as rows like those made give it.
        const int madeHeight = build.top - firstTop;
        const int plateHeight = rnd(build.plates.picture().height() * build.scale);
        const int rowsLeft = rowsToCome - build.next;
        ScrollBox1->setReservedHeight(build.top + madeHeight / build.next * rowsLeft + plateHeight);
        rowsLeft_ = std::make_unique<RowBuild>(std::move(build));
        return;
    }
    finishQuestionRows(build);
}

void TForm1::finishQuestionPage()
{
    if (!rowsLeft_)
        return;
    const std::unique_ptr<RowBuild> build = std::move(rowsLeft_);
    finishQuestionRows(*build);
}

void TForm1::buildQuestionRows(RowBuild& build, int bottom)
{
    const double s = build.scale;
    const int n = static_cast<int>(QuestData.n);
    QWidget* page = ScrollBox1->content();
    const int comboWidth = rnd(105 * s);
    const QColor comboColor = ColorFromNumber(ListColor);
    // The running top is 16 bits wide; a page taller than that is not supported.
    for (;; ++build.next) {
        if (build.reader && build.count == build.next)
            readNextQuestion(build);
        if (build.next >= build.count || build.top >= bottom)
            break;
        const int i = build.next;
        const quest& question = QuestData.questions[i];
        const std::uint16_t top = build.top;

        auto* label = new AutoLabel(page);
        QuestRows[i].Label = label;
        label->setObjectName(QStringLiteral("QuestLabel%1").arg(i));
        label->setFont(build.labelFont);
        label->setWordWrap(true);
        label->move(questionLabelLeft(), top);
        label->setProperty("tag", i);
        label->show();

        auto* plate = new Picture(page);
        QuestRows[i].Image = plate;
        plate->setObjectName(QStringLiteral("QuestImage%1").arg(i));
        plate->show();
        build.plates.load(plate, s);
        const int plateWidth = plate->width();
        const int plateHeight = plate->height();
        const int plateLeft = ScrollBox1->width() - plateWidth - 17;
        plate->move(plateLeft, plate->y());
        // The question is wrapped once, at the width its label keeps left of the plate.
        label->setWidthConstraints(plateLeft - 40, plateLeft - 40);
        label->setCaption(FromData(question.text));
        const int plateTop = rnd((label->height() - plateHeight) / 2.0 + top + 2);
        plate->move(plateLeft, plateTop);
        plate->setProperty("tag", i);

        auto* combo = new PlainCombo(page);
        QuestRows[i].Combo = combo;
        combo->setObjectName(QStringLiteral("QuestCombo%1").arg(i));
        combo->resize(comboWidth, combo->height());
        combo->move(rnd((plateWidth - comboWidth) / 2.0) + plateLeft - 2,
                    rnd((plateHeight - combo->height()) / 2.0) + plateTop - 3);
        // A pick with the mouse takes the focus off the list, so that the wheel cannot change the
        // answer while the page scrolls; a pick with the keyboard leaves the patient on the list,
        // for the next answer or the next Tab.
        connect(combo, &PlainCombo::selected, this, [this, combo] {
            pageInUse_ = true;
            if (!combo->pickedByKeyboard())
                RunGuarded([this, combo] { Control0(combo); });
        });
        combo->setColor(comboColor);
        // Screen readers name the list by its question and tell where it stands.
        label->setBuddy(combo);
        combo->setAccessibleName(label->accessibleName());
        combo->setAccessibleDescription(QStringLiteral("Вопрос %1 из %2").arg(i + 1).arg(n));
        combo->setItems(question.answers);
        combo->setCurrentIndex(combo->count() - 1);
        combo->setProperty("tag", i);
        combo->show();

        build.top = static_cast<std::uint16_t>(label->y() + label->height() + 50);
    }
}

void TForm1::readNextQuestion(RowBuild& build)
{
    if (build.count == static_cast<int>(QuestData.n)) {
        build.readerDone = std::move(build.reader);
        return;
    }
    try {
        ReadQuest(*build.reader, QuestData.questions[build.count]);
        ++build.count;
    } catch (...) {
        build.failure = std::current_exception();
        build.readerDone = std::move(build.reader);
    }
}

void TForm1::finishQuestionRows(RowBuild& build)
{
    buildQuestionRows(build, INT_MAX);
    pageListReading_ = std::move(build.readerDone);
    pageList_ = build.listContent;
    // New questions start with every answer at its default: nobody is answering them yet.
    pageInUse_ = pageInUse_ && build.sameQuestions;
    // The range follows the rows made, whatever a build that waited had reserved.
    ScrollBox1->setReservedHeight(0);
    if (build.failure)
        std::rethrow_exception(build.failure);

    if (build.sameQuestions) {
        for (std::size_t i = 0; i < QuestRows.size() && i < build.previousAnswers.size(); ++i) {
            if (build.previousAnswers[i] >= 0)
                QuestRows[i].Combo->setCurrentIndex(build.previousAnswers[i]);
        }
    }

    QWidget* page = ScrollBox1->content();
    BuildCaptionedPlate(RecommendImage, page, QStringLiteral("RecommendImage"), ScrollBox1->width(),
                        build.top, QStringLiteral("Рекомендации"), build.scale, build.plates,
                        [this] { RunGuarded([this] { CheckAnswer(RecommendImage); }); });
    ScrollBox1->updateRange();
    builtPage_ = questionPageInputs(ScaleX, ScaleY, build.plates);
    if (QWidget* control = ControlAt(build.focusedPlace, QuestRows, RecommendImage))
        control->setFocus(Qt::OtherFocusReason);
}

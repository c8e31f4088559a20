#pragma once

// The questionnaire window:
//   List.txt -> FormShow (question page: one row of label, plate and answer list per question)
//   chosen answers + textsFile.txt -> TabSheet2Show (results page: the matching texts in Notes)
// The answers live only in the rows' lists; both pages are rebuilt from the files.

#include "contentdigest.h"
#include "fileidentity.h"
#include "forms.h"
#include "kit/clicktracker.h"
#include "kit/screens.h"
#include "kit/windowshowing.h"
#include "plates.h"
#include "printsheet.h"
#include "questionnaire.h"
#include "questionnairefolder.h"
#include "textreader.h"

#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QString>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ActivationWatcher;
class AutoLabel;
class Memo;
class PageControl;
class Picture;
class PlainCombo;
class Plate;
class ScrollBox;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTimer;
class IdleTimer;
namespace printing {
struct Document;
struct Outcome;
} // namespace printing

// The generated row of one question.
struct QuestRow {
    AutoLabel* Label = nullptr;
    PlainCombo* Combo = nullptr;
    Picture* Image = nullptr;
};
// Qt declares a class of this name (and never defines it), so the array is a class, not an alias.
class QTab : public std::vector<QuestRow> {
public:
    using std::vector<QuestRow>::vector;
};

// Destroys the controls of a build that exist (a failed build leaves some out) and forgets them.
void FreeQuestRows(QTab& rows, Plate*& plate);
// The answer each row's list shows, -1 where a failed build made no list.
TArrInt ChosenAnswers(const QTab& rows);

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // The window reads the questionnaire's files in folder, and is scaled to and centred on the
    // given screens.
    TForm1(Edition edition, const QuestionnaireFolder& folder,
           const Screens& screens = Screens::system(), QWidget* parent = nullptr);

    void FormCreate(QObject* sender);
    // The show and the activation handler: builds the question page from List.txt.
    void FormShow(QObject* sender);
    // The next build makes only the rows that the box shows before it is scrolled, and leaves the
    // others for finishQuestionPage (start-up calls it after the window's first painting).
    void buildQuestionRowsInSightFirst();
    // Makes the rows that a build left for later and closes the page; nothing when none are left.
    // Throws as a build does.
    void finishQuestionPage();
    // Takes the keyboard focus away from every control of the main window, whichever window's
    // list asked for it.
    void Control0(QObject* sender);
    void N1Click(QObject* sender);
    void N2Click(QObject* sender);
    void N3Click(QObject* sender);
    void CheckAnswer(QObject* sender);
    void TabSheet2Show(QObject* sender);
    void GoBackDown(QObject* sender);
    // "Печать…" and "Сохранить в PDF…", enabled while the results page shows: what it shows goes
    // on paper or into a PDF file, with the answers it was made of.
    void PrintClick(QObject* sender);
    void SavePdfClick(QObject* sender);
    // What is printed or saved as PDF: the results page as shown, dated when it is painted.
    printing::Document recommendations() const;
    // The steps after the dialogs: a printing that failed throws its message; the PDF file is
    // written (replacing one that exists, which the dialog had the user confirm) or a failure
    // throws its message.
    void ReportPrinting(const printing::Outcome& outcome);
    void SaveRecommendationsPdf(const QString& path);
    void mailEnter(QObject* sender);
    void mailExit(QObject* sender);

    // Makes the controls that the window's first painting does not show: the hidden patient-data
    // row and the results page's text box. Start-up makes them once the window is on the screen
    // (or at the first input); later calls do nothing.
    void createUnseenControls();

    // Shrinks the window once on screens narrower than 1792 pixels, and makes a window taller
    // than the work area as tall as the work area.
    void ScaleToScreen();
    // Sizes the window as ScaleToScreen did, by another frame: the outer size it scales and fits
    // is the design's with this frame around it. The window's frame comes from the window
    // manager, which can announce it later than the first showing, or change it then.
    void fitToScreen(const QMargins& frame);

    // The windows that the menu opens, handed over by start-up: the block editor and the About
    // window.
    void setMenuWindows(QWidget* editor, QWidget* about)
    {
        editor_ = editor;
        about_ = about;
    }

    // A station that stays open all day, beside others that save the questionnaire.
    // Looks at List.txt every period (start-up starts it after the first painting) and rebuilds a
    // question page that nobody is answering when the list has changed since the page was built.
    void followQuestionnaire(std::chrono::milliseconds period);
    // One such look, now.
    void lookAtQuestionnaire();
    // A kiosk: after this long without input the window returns to a fresh question page for the
    // next patient (resetForNextPatient), and "Сохранить в PDF…" is not offered. Not called: no
    // reset, the PDF command offered.
    void setIdleReset(std::chrono::milliseconds after);
    // Every answer its default, the question page scrolled to its top, the results page left and
    // emptied, menus, dialogs and the About window closed; an open block editor is left alone.
    void resetForNextPatient();
    // Someone is answering: an answer was picked, or the results shown, since the page was built
    // with its answers at their defaults.
    bool pageInUse() const { return pageInUse_; }
    // Runs after List.txt was found to be the list the question page was built from, before
    // textsFile.txt is read for the results page; empty in the program (a test saves the
    // questionnaire there as another station would).
    std::function<void()> afterQuestionsChecked;

    ActivationWatcher* activationWatcher() const { return watcher_; }
    Edition edition() const { return edition_; }
    const QuestionnaireFolder& folder() const { return folder_; }

    // The questionnaire as last read and the rows of the question page built from it; the pages
    // of this window read and rebuild them, tests read them as the window keeps them.
    questList QuestData;
    textList TextData;
    QTab QuestRows;
    // The buttons that lead from one page to the other, each a plate with its caption on it.
    Plate* RecommendImage = nullptr;
    Plate* BackImage = nullptr;
    double ScaleX = 1;
    double ScaleY = 1;
    bool FirstShow = false;

    // The hidden patient-data fields keep what they accept here; nothing reads it yet.
    QString SavedText;
    std::uint8_t Age = 0;
    char16_t Sex = 0;
    std::uint8_t IllnessDay = 0;

    // The controls of the window description, under the names it gives them.
    Picture* Image1 = nullptr;
    Picture* Image2 = nullptr;
    Picture* Image3 = nullptr;
    AutoLabel* Label1 = nullptr;
    AutoLabel* Label2 = nullptr;
    AutoLabel* Label3 = nullptr;
    AutoLabel* Label4 = nullptr;
    AutoLabel* Label5 = nullptr;
    PageControl* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    ScrollBox* ScrollBox1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    ScrollBox* ScrollBox2 = nullptr;
    Memo* Notes = nullptr;
    QLineEdit* adge = nullptr;
    QLineEdit* day = nullptr;
    QLineEdit* mail = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* dFl1 = nullptr;
    QAction* N1 = nullptr;
    QMenu* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* PrintItem = nullptr;
    QAction* SavePdfItem = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createPatientLabels(QWidget* client);
    void scalePatientLabels(double scale);
    void createPatientFields(QWidget* client);
    void createMenu();
    void connectEvents();
    // What List.txt holds now (none when there is no such file); throws IoError when it cannot
    // be read.
    FileContent listContentNow() const;
    // Reads textsFile.txt into TextData for the questions of the page, and makes sure List.txt
    // was the page's list before and after that reading; false when it was not: then the page
    // has been built from the new list, with every answer at its default, and the patient told.
    bool readTextsOfPageQuestions();
    // Reads textsFile.txt into TextData, with as many codes per text as the page has questions.
    void readTexts();
    // The questions changed under the patient: back to the rebuilt question page, with a word.
    void questionsChanged();
    // The first list of the question page, or its plate when it has no questions.
    QWidget* firstQuestionControl() const;

    // Everything besides the questions that the question page is made from. A build from the
    // same questions and the same of these makes the page that stands, with every answer kept.
    struct QuestionPageInputs {
        double scaleX = 1;
        double scaleY = 1;
        int labelLeft = 0;
        int boxWidth = 0;
        QFont font;
        QImage picture;
        bool operator==(const QuestionPageInputs&) const = default;
    };
    // The left of the questions' labels: that of the patient-data row.
    int questionLabelLeft() const;
    // Throws as PlateLoader::picture does.
    QuestionPageInputs questionPageInputs(double scaleX, double scaleY, PlateLoader& plates) const;
    // Whether a build now, from these questions, would make the page that stands.
    bool questionPageStands(const questList& read, PlateLoader& plates) const;

    // A build of the question page: where it stands and what its rows are made with.
    struct RowBuild {
        explicit RowBuild(PlateLoader loader) : plates(std::move(loader)) {}

        PlateLoader plates;
        double scale = 1;
        QFont labelFont;
        // The running top: the next row's.
        std::uint16_t top = 0;
        // The next row to make, and how many rows have their question read whole.
        int next = 0;
        int count = 0;
        // The list's reader while its questions are read as their rows are made, and then kept
        // for the page, which digests it when it is first asked for the list's content.
        std::unique_ptr<TextReader> reader;
        std::unique_ptr<TextReader> readerDone;
        // The list's content when it was read whole before the build.
        FileContent listContent;
        // The reading's failure, reported once the rows read before it are made.
        std::exception_ptr failure;
        // What the page held before: the answers and the keyboard's place go back to a page of
        // the same questions.
        bool sameQuestions = false;
        TArrInt previousAnswers;
        int focusedPlace = -1;
    };
    // Makes the rows of the build from its next one while their tops are above bottom.
    void buildQuestionRows(RowBuild& build, int bottom);
    // Reads the build's next question into QuestData, or records why it cannot be read.
    void readNextQuestion(RowBuild& build);
    // Makes the rows left and closes the page: answers and focus back, the closing plate, the
    // scroll range.
    void finishQuestionRows(RowBuild& build);

    // What ScaleToScreen found and fitted the window by, for fitting it again by another frame.
    struct ScreenFit {
        bool narrow = false;
        double scale = 1;
        QSize window;
        QSize client;
        QRect page;
        QSize scrollBox;
        // The frame the window was last fitted by.
        std::optional<QMargins> frame;
    };

    Edition edition_;
    QuestionnaireFolder folder_;
    const Screens& screens_;
    ActivationWatcher* watcher_ = nullptr;
    QWidget* editor_ = nullptr;
    QWidget* about_ = nullptr;
    WindowShowing showing_;
    std::optional<ScreenFit> screenFit_;
    ClickTracker click_;
    // What the results page shows: the answers it was built from and the matching texts.
    SheetContent shown_;
    // Set by a build of the question page that ended without a failure.
    std::optional<QuestionPageInputs> builtPage_;
    bool rowsInSightFirst_ = false;
    std::unique_ptr<RowBuild> rowsLeft_;
    // The content of the List.txt the question page was built from. The program's first build,
    // which comes before the window's first painting, leaves its reading to be digested when
    // that content is first asked for.
    const FileContent& pageList();
    FileContent pageList_;
    std::unique_ptr<TextReader> pageListReading_;
    bool pageInUse_ = false;
    QTimer* look_ = nullptr;
    // List.txt's entry at the last look: the file is read only when that changed.
    FileIdentity lookedAt_;
    IdleTimer* idle_ = nullptr;
};

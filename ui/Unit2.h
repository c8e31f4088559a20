#pragma once

#include "kit/screens.h"
#include "kit/windowshowing.h"
#include "questionnaire.h"
#include "questionnairefolder.h"

#include <QMainWindow>

#include <cstdint>
#include <optional>
#include <vector>

class AutoLabel;
class EditCombo;
class Memo;
class PageControl;
class PlainCombo;
class ScrollBox;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

// The generated controls of one condition row on the text page.
struct CondRow {
    AutoLabel* Label = nullptr;
    PlainCombo* Answer = nullptr;
    PlainCombo* Mode = nullptr;
};
using TTab = std::vector<CondRow>;

// The editor's own copies of both files; nothing reaches the questionnaire window until
// "Применить" has written them.
extern questList EditQuests;
extern textList EditTexts;
// The question selected when the question memo last received the focus.
extern std::uint8_t EditedQuestion;
inline constexpr std::uint8_t NoQuestion = 255; // no question has this position
// The rows and the confirm button built for the text selected last.
extern TTab CondRows;
extern QPushButton* ConfirmButton;

// The block editor of the administrator edition: questions and their answers on one page, result
// texts with their conditions on the other; both files are saved together by "Применить".
class TForm2 : public QMainWindow {
    Q_OBJECT

public:
    // The window reads and saves the questionnaire's files in folder, and is centred on the given
    // screens when first shown.
    TForm2(QWidget* owner, const QuestionnaireFolder& folder,
           const Screens& screens = Screens::system());
    ~TForm2() override;

    // Loading and closing.
    void FormShow(QObject* sender);
    void FormClose(QObject* sender);
    void N2Click(QObject* sender);
    void N3Click(QObject* sender);

    // The question page.
    void QuestionsChange(QObject* sender);
    void ViewTextEnter(QObject* sender);
    void ViewTextExit(QObject* sender);
    void AddClick(QObject* sender);
    void DelClick(QObject* sender);
    void ChangClick(QObject* sender);
    // Sets key to 0 to discard it.
    void Edit1KeyPress(QObject* sender, QChar& key);

    // The text page.
    void TextsSelect(QObject* sender);
    void PrimClick(QObject* sender);
    void Button2Click(QObject* sender);
    void Button6Click(QObject* sender);
    void FreeCondRows(TTab& rows, QPushButton*& button);

    // Saving.
    void Button5Click(QObject* sender);
    void CleanQuests(questList& list);
    void CleanTexts(textList& list);

    // The controls of the window description, under the names it gives them.
    QPushButton* Button5 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    PageControl* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;

    EditCombo* Questions = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Del = nullptr;
    Memo* ViewText = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Chang = nullptr;
    QPushButton* Button1 = nullptr;

    ScrollBox* ScrollBox1 = nullptr;
    EditCombo* Texts = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button6 = nullptr;
    Memo* ViewText1 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;

signals:
    // What the editor tells the window that opened it (connected at start-up): it was closed,
    // and a condition row's list was chosen in.
    void closed();
    void conditionListChosen(QObject* list);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenu();
    void connectEvents();
    // The rows and the confirm button for one text, under the text memo; the memo is not touched.
    void buildCondRows(const tex& text);
    int selectedText() const;
    // Shows a question in the question memo: its text, then one answer per line.
    void showQuestion(const quest& q);
    // Drops the memo's blank answer lines the way saving drops blank answers.
    void cleanMemoAnswers();
    // Whether either file in the folder is no longer what the editor last read or wrote.
    bool changedSinceLoading() const;
    // Cleans memory and writes both files; with an expectation, nothing is written and
    // QuestionnaireChanged thrown when the folder no longer holds it.
    void saveBoth(const std::optional<PairContent>& expected);

    QWidget* client_ = nullptr;
    QuestionnaireFolder folder_;
    WindowShowing showing_;
    // The files the last loading could not read to their end, List.txt first; none after a
    // loading or a save that went through.
    QStringList unreadFiles_;
    // Both files' content as the last loading read them or the last save wrote them, so that a
    // save does not replace unseen what another station saved meanwhile.
    PairContent loaded_;
};

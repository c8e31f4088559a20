// The hidden patient-data fields: emptied on entry, checked on exit, the previous text back when
// the entry is not acceptable.

#include "mainwindowtesttools.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <memory>

// Drives the form's patient edit fields through entry and exit, checking the text left behind and
// the values stored on the form. Entry moves the field's text into SavedText and empties the
// field; exit either keeps the typed text and stores its value, or puts the saved text back. Qt
// Test runs init and cleanup around each test function and each data row, so every row starts from
// a fresh form. One test sends focus events, while the table-driven one calls the handlers
// directly.
class TestPatientFields : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitGuiTestCase(); }
    void init();
    void cleanup();

    void fieldsAreBuiltHiddenWithTheirPlaceholders();
    void focusRunsTheHandlers();
    void enterAndExit_data();
    void enterAndExit();

private:
    // Members are destroyed in reverse order, so the form goes before the world even without
    // cleanup.
    std::unique_ptr<ProgramWorld> world_;
    std::unique_ptr<TForm1> form_;
};

void TestPatientFields::init()
{
    world_ = std::make_unique<ProgramWorld>();
    form_ = std::make_unique<TForm1>(Edition::User, TestQuestionnaireFolder());
    form_->createUnseenControls();
}

void TestPatientFields::cleanup()
{
    // The form must be gone before the window check below, or its own window could be counted.
    form_.reset();
    world_.reset();
    VerifyNoWindowLeft();
}

void TestPatientFields::fieldsAreBuiltHiddenWithTheirPlaceholders()
{
    QCOMPARE(form_->adge->text(), QStringLiteral("{число}"));
    QCOMPARE(form_->day->text(), QStringLiteral("{число}"));
    QCOMPARE(form_->mail->text(), QStringLiteral("{М/Ж}"));
    for (const QLineEdit* field : {form_->adge, form_->day, form_->mail}) {
        // A child of an unshown window is invisible without being hidden, so isVisible would not
        // prove this.
        QVERIFY(field->isHidden());
        QCOMPARE(field->size(), QSize(105, 21));
        QCOMPARE(field->alignment(), Qt::AlignCenter);
    }
    QCOMPARE(form_->adge->nextInFocusChain(), form_->day);
    QCOMPARE(form_->day->nextInFocusChain(), form_->mail);
}

void TestPatientFields::focusRunsTheHandlers()
{
    QFocusEvent focusIn(QEvent::FocusIn);
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack and
    // its effect is checked right after.
    QApplication::sendEvent(form_->adge, &focusIn);
    QCOMPARE(form_->adge->text(), QString());
    QCOMPARE(form_->SavedText, QStringLiteral("{число}"));
    form_->adge->setText(QStringLiteral("45"));
    QFocusEvent focusOut(QEvent::FocusOut);
    QApplication::sendEvent(form_->adge, &focusOut);
    QCOMPARE(form_->Age, std::uint8_t{45});
}

void TestPatientFields::enterAndExit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("sex");
    const QString number = QStringLiteral("{число}");
    const QString sex = QStringLiteral("{М/Ж}");
    QTest::newRow("age untouched") << "adge" << number << "" << number << 0 << 0 << 0;
    QTest::newRow("age 45") << "adge" << number << "45"
                            << "45" << 45 << 0 << 0;
    QTest::newRow("age blank first") << "adge" << number << " 45"
                                     << " 45" << 45 << 0 << 0;
    QTest::newRow("age blank after") << "adge" << number << "45 " << number << 0 << 0 << 0;
    QTest::newRow("age with a word") << "adge" << number << "45 лет" << number << 0 << 0 << 0;
    // The age is 8 bits wide: 300 - 256 = 44, while the text stays 300.
    QTest::newRow("age 300 keeps 8 bits") << "adge" << number << "300"
                                          << "300" << 44 << 0 << 0;
    // An empty field gets 45 back, and that restored text is then read, so the age becomes 45.
    QTest::newRow("age again untouched") << "adge"
                                         << "45"
                                         << ""
                                         << "45" << 45 << 0 << 0;
    // One above the largest signed 32-bit value: 45 returns as text but is not read, so the age
    // stays 0.
    QTest::newRow("age too big") << "adge"
                                 << "45"
                                 << "2147483648"
                                 << "45" << 0 << 0 << 0;
    QTest::newRow("day $1F") << "day" << number << "$1F"
                             << "$1F" << 0 << 31 << 0;
    QTest::newRow("day 0x1F") << "day" << number << "0x1F"
                              << "0x1F" << 0 << 31 << 0;
    QTest::newRow("day -1") << "day" << number << "-1"
                            << "-1" << 0 << 255 << 0;
    QTest::newRow("day not a number") << "day" << number << "пять" << number << 0 << 0 << 0;
    // Only the first letter is stored, here Ж, which is U+0416.
    QTest::newRow("sex word") << "mail" << sex << "Женский"
                              << "Женский" << 0 << 0 << 0x416;
    QTest::newRow("sex lower case") << "mail" << sex << "м"
                                    << "м" << 0 << 0 << 0x43C;
    QTest::newRow("sex untouched") << "mail" << sex << "" << sex << 0 << 0 << 0;
    QTest::newRow("sex digit") << "mail" << sex << "1" << sex << 0 << 0 << 0;
    // This letter must stay Latin; it looks like the Cyrillic one but has another code.
    QTest::newRow("sex Latin M") << "mail" << sex << "M" << sex << 0 << 0 << 0;
    QTest::newRow("sex again untouched") << "mail"
                                         << "Ж"
                                         << ""
                                         << "Ж" << 0 << 0 << 0x416;
    QTest::newRow("other name") << "ma"
                                << "abc"
                                << "45"
                                << "abc" << 0 << 0 << 0;
    // A name that begins with "day" is handled as the day field, while "ma" above, a mere part of
    // "mail", stores nothing.
    QTest::newRow("name starting like one") << "days"
                                            << ""
                                            << "7"
                                            << "7" << 0 << 7 << 0;
}

void TestPatientFields::enterAndExit()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, age);
    QFETCH(int, day);
    QFETCH(int, sex);
    QLineEdit* edit = form_->findChild<QLineEdit*>(field);
    std::unique_ptr<QLineEdit> other;
    if (!edit) {
        // Owned at function scope, the stand-alone field outlives both handler calls and is freed
        // even when a failing QCOMPARE returns early.
        other = std::make_unique<QLineEdit>();
        other->setObjectName(field);
        edit = other.get();
    }
    edit->setText(before);
    // The same two handlers serve every field and share the one SavedText, so an exit must follow
    // its own entry.
    form_->mailEnter(edit);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(form_->SavedText, before);
    edit->setText(typed);
    form_->mailExit(edit);
    QCOMPARE(edit->text(), after);
    // QCOMPARE wants the same type on both sides, hence the casts. Checking all three values in
    // each row exposes one stored in the wrong member.
    QCOMPARE(int(form_->Age), age);
    QCOMPARE(int(form_->IllnessDay), day);
    QCOMPARE(int(form_->Sex), sex);
}

QTEST_MAIN(TestPatientFields)
#include "test_patientfields.moc"

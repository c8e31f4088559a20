#pragma once

#include "forms.h"

#include <QMainWindow>

#include <functional>
#include <vector>

class ActivationWatcher;

// The questionnaire window: a top band with the patient heading and the product label, the
// question page (rows of question, plate and answer list) and the results page.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(Edition edition, QWidget* parent = nullptr);
    ~TForm1() override;

    // Takes the keyboard focus away from every control of the main window, whichever window's
    // list asked for it.
    void Control0(QObject* sender);

    ActivationWatcher* activationWatcher() const { return watcher_; }

private:
    Edition edition_;
    ActivationWatcher* watcher_ = nullptr;
};

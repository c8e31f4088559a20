#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// Tells when the application has had no input (keys, the mouse, the wheel, touch) for a while:
// idle is raised once after that long without any, and again only after new input and another
// such while. Until start, it watches nothing.
class IdleTimer : public QObject {
    Q_OBJECT

public:
    explicit IdleTimer(QObject* parent = nullptr);
    void start(std::chrono::milliseconds after);

signals:
    void idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer timer_;
    bool watching_ = false;
};

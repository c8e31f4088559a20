#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;
class QWindow;

// Raises activated() when the main window gets the focus back from another of the program's own
// windows (those added with addOwnWindow), also when another application had the focus in
// between. Coming back to the main window from another application after the main window itself
// had the focus, or from a message box, raises nothing. An own window that is hidden while it has
// the focus hands the focus back to the main window, as a window hands it back to its owner. A
// disabled main window that is given the focus (a click on it) hands it on to the own window shown
// that had it last, as a disabled owner does on Windows, and raises nothing.
class ActivationWatcher : public QObject {
    Q_OBJECT

public:
    explicit ActivationWatcher(QWidget* mainWindow);

    void addOwnWindow(QWidget* window);

signals:
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusWindowChanged(QWindow* window);
    bool isOwnWindow(QWindow* window) const;
    // The own window shown that had the focus last, else any own window shown, else none.
    QWidget* shownOwnWindow() const;

    QWidget* mainWindow_;
    QSet<QWidget*> ownWindows_;
    QPointer<QWindow> lastFocus_;
};

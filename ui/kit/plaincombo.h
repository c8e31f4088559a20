#pragma once

#include <QComboBox>

#include <span>
#include <string>

// A drop-down list the user can only pick from. Its items all have the fixed height 16 and are
// drawn plainly: the item's rectangle filled with the list's colour (the highlight colour for
// the highlighted item) and the text at its left; the closed list shows the chosen item the
// same way. selected() is raised only when the user picks an item: setting the selection from
// code raises nothing. The arrow keys browse the items of a closed list, each step a pick;
// pickedByKeyboard() tells such picks, and those made in the open list with the keys, from the
// picks of the mouse and its wheel.
class PlainCombo : public QComboBox {
    Q_OBJECT

public:
    static constexpr int ItemHeight = 16;

    explicit PlainCombo(QWidget* parent = nullptr);

    // Replaces the items by copies of these texts. A long list holds them end to end in one
    // string rather than in one item object and one string per text, which is much quicker to
    // make and to let go.
    void setItems(std::span<const std::u16string> items);

    void setColor(const QColor& color);
    QColor color() const { return color_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

    // Valid while selected() is raised.
    bool pickedByKeyboard() const { return byKeyboard_; }

signals:
    void selected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preparePopup();
    void takeColour(); // gives the list the palette of its colour, if it has not got it yet

    QColor color_;
    bool colourOwed_ = false; // a colour the list paints but its palette does not have yet
    bool popupPrepared_ = false;
    bool byKeyboard_ = false;
};

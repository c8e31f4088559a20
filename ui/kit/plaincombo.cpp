#include "plaincombo.h"

#include "packedtextmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Fills each item with the list's colour and writes its text at the left, 16 pixels high.
class PlainItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool highlighted = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, highlighted ? palette.color(QPalette::Highlight)
                                                   : palette.color(QPalette::Base));
        painter->setPen(highlighted ? palette.color(QPalette::HighlightedText)
                                    : palette.color(QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 0, -2, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), PlainCombo::ItemHeight};
    }
};

// The same palette, by identity, for every list of the same colours. The style keeps a list's
// painted frame by its size, its state and its palette's identity; every list has a palette of
// its own, so each would paint its frame anew, though lists of one colour paint the same frame.
const QPalette& SharedPalette(const QPalette& palette)
{
    // Kept to the end of the process, past the application object its brushes may need.
    static auto* const shared = new QPalette(palette);
    if (*shared != palette)
        *shared = palette;
    return *shared;
}

// A palette in the list's colour: the same one, shared, for every list of one colour over the same
// palette.
const QPalette& ColouredPalette(const QPalette& palette, const QColor& colour)
{
    // Kept to the end of the process, as the shared palette above.
    static auto* const over = new QPalette;
    static auto* const coloured = new QPalette;
    static auto* const made = new QColor;
    if (*made != colour || (!palette.isCopyOf(*over) && palette != *over)) {
        *over = palette;
        *made = colour;
        *coloured = palette;
        coloured->setColor(QPalette::Base, colour);
        coloured->setColor(QPalette::Button, colour);
        coloured->setColor(QPalette::Window, colour);
    }
    return *coloured;
}

} // namespace

PlainCombo::PlainCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, &PlainCombo::selected);
    color_ = palette().color(QPalette::Base);
    resize(width(), ItemHeight + 6);
}

void PlainCombo::setItems(std::span<const std::u16string> items)
{
    // Giving the list another model costs as much as about ninety item objects (the list
    // connects to the model anew), so short lists keep item objects. setModel() deletes the
    // model that the list owned before.
    constexpr std::size_t LongList = 90;
    if (items.size() > LongList) {
        setModel(new PackedTextModel(items, this));
        return;
    }
    if (qobject_cast<PackedTextModel*>(model()))
        setModel(new QStandardItemModel(0, 1, this));
    else
        clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const std::u16string& item : items)
        texts.append(QString::fromStdU16String(item));
    addItems(texts);
}

// The closed list paints its colour itself (paintEvent); the list takes a palette of that colour,
// which its popup shows, at its first opening. The editor makes its lists by the hundred, most of
// them never opened, and a palette given to each (which Qt resolves and hands to the list as a
// change) cost a tenth of making them.
void PlainCombo::setColor(const QColor& color)
{
    color_ = color;
    colourOwed_ = true;
    if (popupPrepared_) {
        takeColour();
        view()->setPalette(palette());
    }
    update();
}

void PlainCombo::takeColour()
{
    if (!colourOwed_)
        return;
    colourOwed_ = false;
    setPalette(ColouredPalette(palette(), color_));
}

void PlainCombo::showPopup()
{
    preparePopup();
    QComboBox::showPopup();
}

// Most lists are never opened, and their popup list costs four times the list itself, so it is
// made at the first opening.
void PlainCombo::preparePopup()
{
    if (popupPrepared_)
        return;
    popupPrepared_ = true;
    setItemDelegate(new PlainItemDelegate(this));
    view()->setTextElideMode(Qt::ElideNone);
    takeColour();
    view()->setPalette(palette());
    // Installed after the list's own filters, so these run first and know how a pick is made.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

void PlainCombo::keyPressEvent(QKeyEvent* event)
{
    byKeyboard_ = true;
    QComboBox::keyPressEvent(event);
}

void PlainCombo::mousePressEvent(QMouseEvent* event)
{
    byKeyboard_ = false;
    QComboBox::mousePressEvent(event);
}

void PlainCombo::wheelEvent(QWheelEvent* event)
{
    byKeyboard_ = false;
    QComboBox::wheelEvent(event);
}

bool PlainCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (popupPrepared_) {
        if (watched == view() && event->type() == QEvent::KeyPress)
            byKeyboard_ = true;
        else if (watched == view()->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                                   event->type() == QEvent::MouseButtonRelease))
            byKeyboard_ = false;
    }
    return QComboBox::eventFilter(watched, event);
}

QSize PlainCombo::sizeHint() const
{
    // The closed list is one item high plus its frame.
    return {QComboBox::sizeHint().width(), ItemHeight + 6};
}

QSize PlainCombo::minimumSizeHint() const
{
    return {QComboBox::minimumSizeHint().width(), ItemHeight + 6};
}

void PlainCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Active or not, as this list's window is.
    const QPalette::ColorGroup group = option.palette.currentColorGroup();
    option.palette =
        SharedPalette(colourOwed_ ? ColouredPalette(option.palette, color_) : option.palette);
    option.palette.setCurrentColorGroup(group);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field, color_);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(field.adjusted(2, 0, -2, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, currentText());
}

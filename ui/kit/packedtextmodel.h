#pragma once

#include <QAbstractListModel>
#include <QString>

#include <span>
#include <string>
#include <vector>

// A read-only list of texts kept end to end in one string, with where each text ends. Making it
// takes one block of memory however many texts there are; a text becomes a string of its own
// only when a view asks for it.
class PackedTextModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // Copies the texts: the model holds no reference to them.
    explicit PackedTextModel(std::span<const std::u16string> texts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QString packed_;
    // ends_[i] is where text i ends in packed_, and text i + 1 starts.
    std::vector<qsizetype> ends_;
};

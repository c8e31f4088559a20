#include "packedtextmodel.h"

#include <algorithm>

PackedTextModel::PackedTextModel(std::span<const std::u16string> texts, QObject* parent)
    : QAbstractListModel(parent)
{
    qsizetype length = 0;
    for (const std::u16string& text : texts)
        length += static_cast<qsizetype>(text.size());
    packed_ = QString(length, Qt::Uninitialized);
    ends_.reserve(texts.size());
    // A QString holds UTF-16 units as they are, so each text is copied in whole.
    char16_t* const start = reinterpret_cast<char16_t*>(packed_.data());
    char16_t* end = start;
    for (const std::u16string& text : texts) {
        end = std::copy(text.begin(), text.end(), end);
        ends_.push_back(end - start);
    }
}

int PackedTextModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ends_.size());
}

QVariant PackedTextModel::data(const QModelIndex& index, int role) const
{
    // The roles a list of strings answers: its text, shown and edited alike.
    const auto row = static_cast<std::size_t>(index.row());
    if (!index.isValid() || index.column() != 0 || row >= ends_.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const qsizetype begin = row == 0 ? 0 : ends_[row - 1];
    return packed_.sliced(begin, ends_[row] - begin);
}

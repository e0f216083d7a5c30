/*
 * Serves the rows to a Qt view. setRows() swaps the whole list, refresh() announces edits made
 * inside the records, and data() reads the record afresh on each call, so no text or colour is
 * cached here.
 */
#include "controls/SelectRowsModel.h"

#include "core/Tools.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/OptionValueEntity.h"

#include <QColor>

namespace {

// A text that gives no colour becomes an invalid QVariant, a model's way of setting none.
QVariant colourOf(const QString& text) {
    const std::optional<QColor> colour = Tools::colorWithHexString(text);
    return colour ? QVariant(*colour) : QVariant();
}

QString textOf(const Component& row) {
    if (const auto* option = dynamic_cast<const OptionEntity*>(&row))
        return option->value;
    if (const auto* line = dynamic_cast<const OptionValueEntity*>(&row))
        return line->value;
    return {};
}

} // namespace

void SelectRowsModel::setRows(const PageArray& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void SelectRowsModel::refresh() {
    // An empty list has no first or last index to announce.
    if (!rows_.isEmpty())
        emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
}

int SelectRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SelectRowsModel::data(const QModelIndex& index, int role) const {
    // A null entry still counts in rowCount() but has no data for any role.
    if (!index.isValid() || index.row() >= rows_.size() || !rows_[index.row()])
        return {};
    const Component& row = *rows_[index.row()];
    const auto* option = dynamic_cast<const OptionEntity*>(&row);
    switch (role) {
    case Qt::DisplayRole:
        return textOf(row);
    case Qt::ForegroundRole:
        return colourOf(row.fgColor);
    case Qt::BackgroundRole:
        return colourOf(row.bgColor);
    case IsOptionRole:
        return option != nullptr;
    case IsExpendedRole:
        return option && option->isExpended;
    default:
        return {};
    }
}

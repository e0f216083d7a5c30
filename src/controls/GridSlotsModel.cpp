/*
 * Reads a grid's slot records on demand for a table view. The model keeps a reference to the slot
 * lists, not a copy, so they must outlive it; after records change in place, refresh makes the
 * view read them again.
 */
#include "controls/GridSlotsModel.h"

#include "core/Globe.h"
#include "core/Tools.h"

#include <QColor>
#include <QLineEdit>
#include <QSizeF>

GridSlotsModel::GridSlotsModel(const GridSlots& gridSlots, int columns, QObject* parent)
    : QAbstractTableModel(parent), slots_(gridSlots), columns_(std::max(columns, 0)) {}

void GridSlotsModel::refresh() {
    beginResetModel();
    endResetModel();
}

int GridSlotsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(slots_.size());
}

int GridSlotsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant GridSlotsModel::data(const QModelIndex& index, int role) const {
    // Rows may hold fewer slots than the column count; the places past their end give no data.
    if (!index.isValid() || index.row() >= slots_.size() || index.column() >= slots_[index.row()].size())
        return {};
    const Component& slot = *slots_[index.row()][index.column()];
    const Globe* globe = Globe::getInstall();
    switch (role) {
    case Qt::DisplayRole:
        if (const auto* field = qobject_cast<const QLineEdit*>(slot.textField.data()))
            return field->text();
        return {};
    case Qt::SizeHintRole:
        return QSizeF(slot.cellwidth * globe->bitmap, slot.cellheight * globe->clospan_height).toSize();
    case Qt::BackgroundRole:
        // Text that is no colour gives no background and leaves the view its own.
        if (const std::optional<QColor> colour = Tools::colorWithHexString(slot.bgColor))
            return *colour;
        return {};
    case EditableRole:
        return slot.editable != 1;
    default:
        return {};
    }
}

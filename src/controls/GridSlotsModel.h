#pragma once

#include "pagelink/Component.h"

#include <QAbstractTableModel>

#include <memory>

using GridSlots = QList<QList<std::shared_ptr<Component>>>;

// The slots of a grid as rows and columns for its view: each slot's size in points, its colours
// and whether it takes touches.
class GridSlotsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { EditableRole = Qt::UserRole + 1 };

    GridSlotsModel(const GridSlots& gridSlots, int columns, QObject* parent = nullptr);

    // The slot records changed in place.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const GridSlots& slots_;
    int columns_;
};

#pragma once

#include "core/Globe.h"

#include <QAbstractListModel>

// The rows of a select list for its view: option rows and value-line rows, the same records the
// page's select entity holds, so that a change of a row's text or colours shows after refresh().
class SelectRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IsOptionRole = Qt::UserRole + 1, IsExpendedRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const PageArray& rows);
    const PageArray& rows() const { return rows_; }
    // The records changed in place.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    PageArray rows_;
};

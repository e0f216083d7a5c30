#pragma once

#include "controls/GroupedTable.h"
#include "controls/GroupedTableSource.h"
#include "pagelink/BatchOptionEntity.h"

#include <QList>

// The list of stored pages: one section "Cache Files", a row per page showing its cache name, or
// its file name when it has none. Choosing a row shows that page.
class CacheTableView : public GroupedTable {
    Q_OBJECT
public:
    enum class Style { plain, grouped };
    static constexpr int cacheLabelTag = 3000;

    // The grouped list fills the screen over the page and marks the batch sending screen left.
    CacheTableView(const QRect& frame, Style style, QWidget* parent = nullptr);

    const QList<BatchOptionEntity>& arrays() const { return arrays_; }
    void setArrays(const QList<BatchOptionEntity>& arrays);
    // Shows the row's page as the server's answer, or "batch_page_not_find" when it has gone.
    void tableViewDidSelectRow(int row);

private:
    class Rows : public GroupedTableSource {
    public:
        explicit Rows(CacheTableView& table) : table_(table) {}
        int numberOfSections() const override { return 1; }
        int numberOfRows(int section) const override;
        QWidget* cellForRow(GroupedTable* table, int section, int row) override;
        QString titleForHeader(int section) const override;
        void didSelectRow(int section, int row) override;

    private:
        CacheTableView& table_;
    };

    Rows rows_{*this};
    QList<BatchOptionEntity> arrays_;
};

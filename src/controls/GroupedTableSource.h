#pragma once

#include <QString>

class GroupedTable;
class QWidget;

// What a grouped table asks of the screen that fills it: sections, rows and their cells, the
// header and footer of each section, and what a chosen row does.
class GroupedTableSource {
public:
    static constexpr int rowHeight = 44;

    virtual ~GroupedTableSource() = default;
    virtual int numberOfSections() const = 0;
    virtual int numberOfRows(int section) const = 0;
    // A new cell for the row; the table takes it over.
    virtual QWidget* cellForRow(GroupedTable* table, int section, int row) = 0;
    virtual int heightForRow(int /*section*/, int /*row*/) const { return rowHeight; }
    virtual QString titleForHeader(int /*section*/) const { return {}; }
    virtual int heightForHeader(int section) const;
    // A header of the screen's own; nothing for the plain title.
    virtual QWidget* viewForHeader(GroupedTable* /*table*/, int /*section*/) { return nullptr; }
    virtual QString titleForFooter(int /*section*/) const { return {}; }
    virtual int heightForFooter(int section, int tableWidth) const;
    virtual void didSelectRow(int /*section*/, int /*row*/) {}
};

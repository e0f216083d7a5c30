#pragma once

#include <QPointer>
#include <QScrollArea>

class GroupedTableSource;
class QLabel;

// A grouped table: sections of rows on a grey ground, each with an optional header and footer
// text, filled by a GroupedTableSource. Every settings screen shows its rows in one. Controls in
// the cells are found by their "tag" property, as the screens' cell layouts give them.
class GroupedTable : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int footerFontSize = 13;
    static constexpr int footerMargin = 20;

    explicit GroupedTable(GroupedTableSource* source, QWidget* parent = nullptr);

    // Builds every section again from the source.
    void reloadData();
    // Lays the sections out again at the table's width, keeping their headers, cells and footers.
    void layoutSections();
    // The cell of a row, or nothing.
    QWidget* cellForRow(int section, int row) const;
    // Chooses a row as a tap on it does.
    void selectRow(int section, int row);
    // Ends editing in the cells: no text field of the table keeps the focus.
    void endEditing();

    // The first widget in `root` (itself included) whose "tag" property is `tag`.
    static QWidget* viewWithTag(QWidget* root, int tag);
    // A section header of the settings screens: grey Helvetica text at the header's bottom.
    static QLabel* greyHeader(const QString& text, QWidget* parent);
    // The height of a footer text in the table's footer font, laid out in `width` minus 40.
    static int footerTextHeight(const QString& text, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Section {
        QPointer<QWidget> header;
        QList<QPointer<QWidget>> cells;
        QPointer<QLabel> footer;
    };
    QLabel* headerLabel(const QString& text, QWidget* parent) const;
    QLabel* footerLabel(const QString& text, QWidget* parent) const;

    GroupedTableSource* source_;
    QWidget* content_;
    QList<Section> sections_;
};

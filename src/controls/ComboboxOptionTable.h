#pragma once

#include "controls/Option.h"

#include <QRect>
#include <QTableWidget>

#include <memory>

// The rows of an option list: each option's text and, at the right, a radio image showing whether
// it is the selected one. A tap on the text chooses the row; a tap on the image is told apart.
class ComboboxOptionTable : public QTableWidget {
    Q_OBJECT
public:
    struct RowLook {
        int rowHeight;
        QRect labelFrame;
        int fontPoints;
    };

    // The look of a row on a tablet (Globe.isIpad) or a phone.
    static RowLook shortListLook();
    static RowLook longListLook();

    ComboboxOptionTable(const QList<std::shared_ptr<Option>>& options, const RowLook& look,
                        QWidget* parent = nullptr);

signals:
    void rowChosen(int row);
    void radioChosen(int row);

private:
    QWidget* labelCell(const QString& text, const RowLook& look);
    QWidget* radioCell(bool selected, int row);
};

#pragma once

#include "controls/Option.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class Combobox;
class ComboboxOptionTable;
class PopUpView;

// The short option list: a table centred over the page in a pop-up container. A tap beside the
// table closes it without a choice.
class ComboboxSimple1 : public QWidget {
    Q_OBJECT
public:
    explicit ComboboxSimple1(QWidget* parent = nullptr);

    void setCombobox(Combobox* owner, const QList<std::shared_ptr<Option>>& options);
    ComboboxOptionTable* table() const { return table_; }

    // A tap on a row, and on a row's radio image.
    void didSelectRow(int row);
    void selectButtonClick(int row);
    void TapBgClickEvent();
    void fun21Action();

    QList<std::shared_ptr<Option>> data;
    QPointer<Combobox> combobox;
    QPointer<PopUpView> popview;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeTable(const QSize& screen);
    // Selects the row's option and closes the list; answers the combobox, gone when the page went.
    QPointer<Combobox> choose(int row);

    ComboboxOptionTable* table_ = nullptr;
};

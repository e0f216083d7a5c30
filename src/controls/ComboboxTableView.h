#pragma once

#include "controls/Option.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class BaseNavigationController;
class Combobox;
class ComboboxOptionTable;

// The long option list: a screen of its own on the navigation stack, under the navigation bar,
// paged by ten rows with the bar's "<" and ">" buttons or a swipe, the bar's title telling the page.
class ComboboxTableView : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageRows = 10;
    static constexpr int lastPagedRow = 49;
    static constexpr int backTag = 1001;
    static constexpr int forwardTag = 1002;

    ComboboxTableView(Combobox* selectDelegate, const QList<std::shared_ptr<Option>>& options,
                      QWidget* parent = nullptr);

    // The row a page step from the first visible row scrolls to the top.
    static int pagedRow(int firstVisibleRow, bool forward, int rowCount);
    // "page / pages" for the first visible row.
    static QString pageTitle(int firstVisibleRow, int rowCount);
    // The navigation stack that holds the page controller; nothing when it stands on none.
    static BaseNavigationController* navigationControllerOf(QObject* controller);

    void changePage(int tag);
    void handleSwipeFrom(bool toLeft);
    void didSelectRow(int row);
    void selectButtonClick(int row);
    void fun21Action();
    void scrollViewDidScroll();
    int firstVisibleRow() const;
    QString title() const;
    ComboboxOptionTable* table() const { return table_; }

    const QList<std::shared_ptr<Option>> options;
    QPointer<Combobox> selectDelegate;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int pagerButtonSide = 44;

    QWidget* pager();
    QPointer<Combobox> choose(int row);
    void popToFirstScreen();

    ComboboxOptionTable* table_ = nullptr;
};

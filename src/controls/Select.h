#pragma once

#include "core/Globe.h"

#include <QListView>
#include <QPointer>

#include <memory>

class SelectRowsModel;
struct SelectEntity;

// A select list on the page grid: places itself, fills in the colours and addresses its options
// inherit, and builds the row lists (collapsible, expanded, numbered) that the page controller in
// charge shows through rowsModel(). The view's own width() is the list's whole-point width.
class Select : public QListView {
    Q_OBJECT
public:
    Select(std::shared_ptr<SelectEntity> entity, QObject* viewController, QWidget* container);

    // The default option's number, from 1 to the number of options.
    static int getSelectDefault(const SelectEntity& entity);
    PageArray buildSelectData(SelectEntity& entity);
    // The collapsible rows with option n open after it.
    PageArray dealwithSelectDefault(SelectEntity& entity, int number);
    PageArray buildSelectAllExpendData(SelectEntity& entity);
    PageArray buildSelectDataWithStyle(const PageArray& rows, int type);
    static PageArray changeColor(int row, const PageArray& rows);
    static int getAllOptionValueNumbers(const SelectEntity& entity);
    static int getSelectHeight(const SelectEntity& entity);
    static int getSelectPages(const SelectEntity& entity);
    int getSelectNumber() const;
    static bool validatorNumber(const SelectEntity& entity);
    static void dealwithOptionColorAndUrl(SelectEntity& entity);
    static void dealwithOptionValueColor(SelectEntity& entity);

    SelectRowsModel* rowsModel() const { return model_; }
    // Room for this many more rows below the last, so that the last page can come to the top.
    void setBottomPadding(int rows);

    std::shared_ptr<SelectEntity> selectEntity;
    QPointer<QObject> viewController;
    PageArray selectData;
    PageArray allExpendData;
    PageArray typeData;
    float point_x = 0;

protected:
    void updateGeometries() override;
    // The rows follow a new width of the list.
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeOnGrid(QWidget* container);
    static void useDefaultColours(SelectEntity& entity);

    SelectRowsModel* model_ = nullptr;
    int bottomPadding_ = 0;
};

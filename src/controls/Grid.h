#pragma once

#include "controls/GridSlotsModel.h"
#include "controls/ScrollView.h"

#include <QColor>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>
#include <unordered_map>

class GridCell;
class QKeyEvent;
class QLineEdit;
class QTableView;
struct GridEntity;
struct Notification;

// A grid of slots on the page: each slot a one-line text field or a nested page entity, filled by
// the grid entity's regions; its texts go to the server as one value under the entity's param.
class Grid : public ScrollView {
    Q_OBJECT
public:
    explicit Grid(std::shared_ptr<GridEntity> entity, QWidget* parent = nullptr);
    ~Grid() override;

    void Component(const std::shared_ptr<::Component>& slot, const ::Component& source, int number);
    void Component(const std::shared_ptr<::Component>& slot, const QString& text);
    std::shared_ptr<::Component> tarvoControl(const std::shared_ptr<::Component>& slot,
                                              const std::shared_ptr<::Component>& nested);
    static QString convertBinarySystemFromDecimalSystem(const QString& decimal);
    bool textFieldShouldReturn(QLineEdit* field);
    void textFieldDidBeginEditing(QLineEdit* field);
    void keyboardWillShow(const Notification& notification);
    void keyboardWillhide();
    void preventsKeyboardBlockingTextField();
    QObject* currentViewController() const;
    QLineEdit* currentTextField() const;

    // The slot texts, each URL-encoded: ":" between the columns of a row, ";" between rows; a
    // slot holding a nested entity gives nothing between its separators.
    QString valueText() const;
    // The item of the slot at row and column (from 0); nothing outside the grid.
    GridCell* cellAt(int row, int column) const;
    QSize contentSizeInPoints() const { return content_; }
    // Lays the columns out again for cells `factor` times as wide as those the grid was built with,
    // each column edge where the page's cells put it; rows keep their height. `builtLeft` is where the
    // grid stood on the page when built: its edges round as the page's do, so a grid that showed all
    // its content still does in the frame the page gives it.
    void spreadColumns(double factor, int builtLeft);

    std::shared_ptr<GridEntity> gridEntity;
    QString param;
    QTableView* collectionView = nullptr;
    GridSlots dataArray;
    QList<QPointer<QLineEdit>> allInputArray;
    float keyboardHeight_Float = 0;
    float contentViewHeight = 0;
    QString horizontal;
    QString vertical;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The next (step 1) or previous (step -1) slot field that takes typing; nothing past the ends.
    QLineEdit* editableFieldBeside(QLineEdit* field, int step) const;
    bool tabPressed(QLineEdit* field, const QKeyEvent& key);
    void makeSlots();
    void fillRegions();
    void placeOnGrid();
    void buildCollectionView();
    void showSlots();
    void makeFields();
    Qt::Alignment alignmentByCodes() const;
    Qt::Alignment positionAlignment() const;

    // How a slot's text field will look, kept while the regions are read: regions re-fill slots or
    // give them nested entities, so each field is made once, after the last region.
    struct FieldLook {
        QString text;
        std::optional<QColor> colour;
        bool editable = false;
        Qt::Alignment alignment;
        QRect frame;
    };
    QString lookText(const ::Component& slot) const;

    std::unordered_map<const ::Component*, FieldLook> fieldLooks_;
    GridSlotsModel* model_ = nullptr;
    QSize content_;
    int builtContentWidth_ = 0;
    QList<int> builtColumnWidths_;
};

#pragma once

#include "controls/Option.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include <memory>

class ComboboxListeners;
struct InputEntity;

// The drop-down choice control: looks like a button showing the selected option's text with an
// arrow at its right edge; a tap opens the short pop-up list or, for 11 options or more, the paged
// long list on the navigation stack of its page controller.
class Combobox : public QPushButton {
    Q_OBJECT
public:
    static constexpr int longListThreshold = 11;

    Combobox(std::shared_ptr<InputEntity> entity, QObject* viewController, QWidget* parent = nullptr);

    // Parses the entity's options text; answers the first option made, nothing when none is.
    std::shared_ptr<Option> formatOptions();
    std::shared_ptr<Option> selectOption() const { return selectOption_; }
    void selectOption(const std::shared_ptr<Option>& option);
    void setSelectOption(const std::shared_ptr<Option>& option) { selectOption_ = option; }

    void comboboxClick();
    void jsItemSelected();
    void jsClickCallBack();
    void setComboboxHighlight();
    void setCancelComboboxHighlight();
    bool isSelectedState() const { return selected_; }
    void setTheDefaultForegroundColor();
    void setTheDefaultBackgroundColor();
    QPixmap ColorConversionImage(const QColor& color) const;
    void hesitateUpdate() { update(); }
    // Presses the page's type-21 button linked to this combobox's param, if any.
    void fun21Action();

    float sizeScale() const { return scale_; }
    QColor titleColor() const;
    QColor layerColor() const { return layerColor_; }
    const QPixmap& backgroundImage() const { return backgroundImage_; }
    int leftTitleInset() const { return leftInset_; }

    std::shared_ptr<InputEntity> inputEntity;
    QPointer<QObject> mainViewController;
    QHash<QString, std::shared_ptr<Option>> options;
    QList<std::shared_ptr<Option>> orderOptions;
    QColor selectBgColor;
    QColor selectFgColor;
    // The script mirror made last (a ComboboxListeners); it calls the listeners it has.
    QPointer<QObject> jsComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ComboboxListeners* listeners() const;
    void placeOnGrid();
    void selectDefault();
    void addArrow();
    void applyGradientStyle();
    void gradientColor(QPainter& painter, const QRectF& rect) const;
    void paintTitle(QPainter& painter) const;
    bool showsFocusLook() const { return isDown() || selected_; }
    void openShortList();
    void openLongList();

    std::shared_ptr<Option> selectOption_;
    float scale_ = 1;
    bool selected_ = false;
    int leftInset_ = 0;
    QColor titleColor_;
    QColor layerColor_;
    QPixmap backgroundImage_;
};

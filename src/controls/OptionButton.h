#pragma once

#include "controls/Option.h"

#include <QAbstractButton>
#include <QPixmap>

#include <memory>

struct InputEntity;

// A button that shows a state image at its left followed by its title, with an option record: the
// common part of the radio button and the check box. The title of the entity's `strText` is the
// text after its first ":", and the text before it is the option id.
class OptionButton : public QAbstractButton {
    Q_OBJECT
public:
    // The images of the two states and the title's lead and default colour of one kind of button.
    struct Kind {
        QString trueImage;
        QString falseImage;
        QString titlePrefix;
        QColor defaultTitleColor;
    };

    bool isSelected() const { return isSelected_; }
    // The state, the option's `selected` and the image together.
    void setSelected(bool selected);
    void setSelectedImage(bool selected);
    // The name of the state image shown.
    const QString& imageName() const { return imageName_; }
    const std::shared_ptr<Option>& option() const { return option_; }
    const std::shared_ptr<InputEntity>& entity() const { return entity_; }
    QColor titleColor() const { return titleColor_; }
    QSize sizeHint() const override { return size(); }

protected:
    OptionButton(std::shared_ptr<InputEntity> entity, bool selected, Kind kind, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;

    // The title as the page shows it and the option id, from the option text.
    static QString titleOf(const QString& optionText);
    static QString idOf(const QString& optionText, const QString& title);

private:
    void placeOnGrid(const QString& optionText);
    void setBackground(const QSizeF& size);

    std::shared_ptr<InputEntity> entity_;
    std::shared_ptr<Option> option_;
    Kind kind_;
    bool isSelected_ = false;
    QString imageName_;
    QPixmap stateImage_;
    QColor background_ = Qt::transparent;
    QPixmap backgroundImage_;
    QColor titleColor_;
};

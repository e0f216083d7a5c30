#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

// Base of every page entity record: the grid place and look that all page controls share.
struct Component {
    virtual ~Component() = default;

    int point_x = 0;
    int point_y = 0;
    int cellwidth = 0;
    int cellheight = 0;
    int editable = 0;
    QString bgColor;
    QString fgColor;
    QString property;
    // The text field built for a grid slot; the page runner reads it back when it sends the page.
    QPointer<QWidget> textField;
    // The nested entity held by a grid slot.
    std::shared_ptr<Component> subGridComponent;
    std::uint8_t tempOneByte = 0;
    std::uint8_t* temp_Array = nullptr; // not owned
};

#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include <optional>

struct ButtonEntity;

// Where and how a button built from a ButtonEntity stands on the page grid. The page button grows
// its font by the font adjust code, takes its height from the entity's rows and is cut at the
// screen edge; the gradient button is always one row grown with the font and is never cut.
struct ButtonLayout {
    enum class Kind { Page, Gradient };

    QRectF frame;
    float scale = 1;
    float fontPoints = 0;
    QFont font;
    bool wraps = false;
    bool widthFromText = false;

    // Also raises the page extents to the frame.
    static ButtonLayout place(const ButtonEntity& entity, Kind kind);
    // mode 5 right, else centred; a non-zero position decides instead.
    static Qt::Alignment titleAlignment(const ButtonEntity& entity);
    static Qt::Alignment positionAlignment(int position);
    // The colour of fgColor with a "#" put in front; black when empty; nothing when no colour.
    static std::optional<QColor> titleColor(const QString& fgColor);
};

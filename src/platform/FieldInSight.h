#pragma once

class QRect;
class QWidget;

// Brings a field into sight, as a phone's text system does for the field it types into: each scroll
// area the field lies in, the innermost first, scrolls just so far that the field shows inside the
// area and above the keyboard, and no further than the area reaches. Of a field taller than the
// room, the line being typed shows.
namespace FieldInSight {
// `keyboard` is the keyboard's frame in the field's window; empty while it is down.
void bring(QWidget* field, const QRect& keyboard);
} // namespace FieldInSight

#pragma once

class QFrame;

// The look of a box over the page: a white 1-point border and rounded corners that clip its
// content, kept when the box is resized.
namespace RoundedFrame {
void apply(QFrame* box, int radius);
}

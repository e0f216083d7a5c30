#pragma once

class QWidget;

// The page transition of a swipe: a picture of the page as it is slides out while the page slides
// in, from the right or from the left, over 0.7 s. A slide that starts while one runs ends that one
// first.
namespace PageSlide {
constexpr int milliseconds = 700;
void start(QWidget* page, bool fromRight);
// The page a finger pressed on: the page whose picture slides out where it pressed one, else what
// it pressed.
QWidget* pageUnder(QWidget* pressed);
} // namespace PageSlide

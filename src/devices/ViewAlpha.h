#pragma once

class QWidget;

// A view's opacity, kept in an opacity effect of its own.
namespace ViewAlpha {

void set(QWidget* view, double alpha);
double of(const QWidget* view);

} // namespace ViewAlpha

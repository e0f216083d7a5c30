#pragma once

class QAbstractScrollArea;

// The scroll indicators of a phone's scroll views, where the style would draw desktop scroll bars
// with a track and arrow buttons: a thin dark thumb at the surface's edge that shows where the
// content stands.
namespace ScrollIndicators {

void makeThin(QAbstractScrollArea* area);

} // namespace ScrollIndicators

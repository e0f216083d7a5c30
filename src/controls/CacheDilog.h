#pragma once

#include "controls/AlertPanel.h"

// The small alert of caching results and of the records sent in the background: 18 pt texts at its
// top, 20 points lower, and one 44 high button under them at the foot.
class CacheDilog : public AlertPanel {
    Q_OBJECT
public:
    using AlertPanel::AlertPanel;

protected:
    void layoutSubviews() override;
};

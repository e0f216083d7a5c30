#pragma once

#include "controls/AlertPanel.h"

// The buttonless notice shown while stored records go out in the background: 160 high, the title
// at 20 pt and the message at 16 pt; the page controller takes it down itself.
class DelayDialog : public AlertPanel {
    Q_OBJECT
public:
    using AlertPanel::AlertPanel;

    // Covers the host's window beneath the alerts already showing on it.
    void presentBeneathAlerts(QWidget* host);

protected:
    void layoutSubviews() override;
};

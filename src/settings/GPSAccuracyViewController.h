#pragma once

#include "settings/MutiOptionController.h"

// The accuracy list of the GPS settings: at most five names of the configuration's list, the
// current one checked. A choice is used at once and stored, and the list goes back to the GPS
// settings screen.
class GPSAccuracyViewController : public MutiOptionController {
    Q_OBJECT
public:
    static constexpr int maximumRows = 5;

    explicit GPSAccuracyViewController(QWidget* parent = nullptr);

    int numberOfRows(int section) const override;
    void didSelectRow(int section, int row) override;
};

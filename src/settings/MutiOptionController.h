#pragma once

#include "settings/SettingScreen.h"

#include <QPointer>
#include <QStringList>

class QLabel;

// A single-choice list: it marks the entry that the value label shows and writes the chosen
// entry into that label, then goes back.
class MutiOptionController : public SettingScreen {
    Q_OBJECT
public:
    explicit MutiOptionController(QWidget* parent = nullptr);

    void setDataArray(const QStringList& entries) { dataArray = entries; }
    void setValueLabel(QLabel* label) { valueLabel = label; }

    void viewWillDisappear(bool animated) override;
    void backAction() override;

    int numberOfSections() const override { return 1; }
    int numberOfRows(int section) const override;
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;
    void didSelectRow(int section, int row) override;

    QStringList dataArray;
    // Not this screen's: the label whose text is the current choice.
    QPointer<QLabel> valueLabel;

protected:
    // A list under its own title that goes back to `backPosition` of the navigation stack.
    MutiOptionController(const QString& titleKey, int backPosition, QWidget* parent);

private:
    int backPosition_ = 1;
};

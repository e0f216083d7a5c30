#pragma once

#include "controls/BaseViewController.h"
#include "controls/GroupedTableSource.h"

#include <QPointer>

class GroupedTable;
class QLineEdit;

// The table-only form of the communication settings: the address, port, group and the two
// time-outs (rowIndex 0), or code page rows (rowIndex 1). It owns the keyboard while it shows and
// writes the changed values to config.plist when it disappears; it checks nothing.
class SettingCommController : public BaseViewController, public GroupedTableSource {
    Q_OBJECT
public:
    static constexpr int rowHeight = 38;

    explicit SettingCommController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear();
    void viewWillDisappear(bool animated) override;
    int supportedInterfaceOrientations() const override;

    int numberOfSections() const override { return 2; }
    int numberOfRows(int section) const override;
    int heightForRow(int /*section*/, int /*row*/) const override { return rowHeight; }
    QString titleForHeader(int section) const override;
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;

    GroupedTable* table() const { return table_; }
    // The field last touched, or nothing.
    QLineEdit* lastTouchedField() const { return lastTouched_; }

    int rowIndex = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void writeCodePage();
    void writeFields();
    void fitPageContent();

    GroupedTable* table_ = nullptr;
    QPointer<QLineEdit> lastTouched_;
};

#pragma once

#include "input/SettingKeyboardScroll.h"
#include "settings/SettingScreen.h"

#include <QHash>

class QLabel;
class QLineEdit;

// How the terminal records and sends its position: automatic sending with its interval and URL,
// the position in every request, the update interval and the accuracy. The switches act on Globe
// at once; the fields are read, kept in range and stored when the screen goes
// (GPSSettingViewControllerLeave.cpp).
class GPSSettingViewController : public SettingScreen, public SettingKeyboardScroll {
    Q_OBJECT
public:
    static constexpr int sendSwitchTag = 21100;
    static constexpr int sendTimeTag = 21101;
    static constexpr int urlTag = 21102;
    static constexpr int submitSwitchTag = 21103;
    static constexpr int updateTimeTag = 21104;
    static constexpr int accuracyRowTag = 21105;
    // Room below the screen's height, and more of it while a field edits.
    static constexpr int scrollRoom = 100;
    static constexpr int editingRoom = 130;
    enum Section { sendSection, submitSection, updateSection, accuracySection };

    explicit GPSSettingViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backAction() override;
    ScrollView* settingScrollView() override { return SettingScreen::settingScrollView(); }

    void handleSingleTap();
    void openGpsService(bool on);
    void appendGpsInfoInUrl(bool on);
    void textFieldDidBeginEditing();
    void textFieldDidEndEditing();

    int numberOfSections() const override { return 4; }
    int numberOfRows(int section) const override;
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;
    QString titleForHeader(int section) const override;
    void didSelectRow(int section, int row) override;

    // The field or switch of the table with the tag, or nothing.
    QWidget* viewWithTag(int tag) const;
    QLineEdit* field(int tag) const;
    QLabel* accuracyValueLabel() const;
    // Whether the update field and the accuracy row take touches.
    static bool optionsTakeTouches();

    bool gpsBool = false;
    int section0cnt = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* switchRow(const char* label, bool on, int tag, void (GPSSettingViewController::*action)(bool));
    QWidget* fieldRow(const char* label, int tag, const QString& stored);
    void reloadKeepingTyped();
    void applyTouches();
    void setScrolling(bool on, int contentHeight);
    void storeSwitches();
    void storeIntervals();

    // Typed texts kept while the send switch rebuilds the table.
    QHash<int, QString> typed_;
};

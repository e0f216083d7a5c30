#pragma once

#include "input/SettingKeyboardScroll.h"
#include "settings/SettingScreen.h"

#include <QMap>

class QLineEdit;

// The communication settings: server address, port, group, the two time-outs and the network
// check. Fields are checked and corrected when their editing ends; back refuses to leave while the
// address or the port cannot be used; leaving writes the changed fields to config.plist, and the
// page controller takes them into Globe when it reappears. The network switch takes effect at once.
class SettingCommViewController : public SettingScreen, public SettingKeyboardScroll {
    Q_OBJECT
public:
    static constexpr int keyboardRoom = 130;
    // What the table leaves of the content height below it.
    static constexpr int tableShortfall = 32;

    explicit SettingCommViewController(QWidget* parent = nullptr);

    void setRowIndex(int index) { rowIndex = index; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backAction() override;
    void screenRotation(float width, float height, int direction) override;
    ScrollView* settingScrollView() override { return SettingScreen::settingScrollView(); }

    void openNetWorkService(bool on);
    void handleSingleTap();
    void textFieldDidBeginEditing(QLineEdit* field);
    void textFieldDidEndEditing(QLineEdit* field);

    int numberOfSections() const override { return 3; }
    int numberOfRows(int section) const override;
    QWidget* cellForRow(GroupedTable* table, int section, int row) override;
    QWidget* viewForHeader(GroupedTable* table, int section) override;
    QString titleForHeader(int section) const override;
    QString titleForFooter(int section) const override;

    // The field of a tag, or nothing while its row is absent.
    QLineEdit* field(int tag) const;

    int rowIndex = 0;
    int section2cnt = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* fieldCell(int tag);
    QWidget* switchCell();
    // Frames the scroll view and the table for a content height.
    void layoutContent(int contentHeight);
    // The common error dialog with the key's text; a field still editing ends quietly first.
    void showError(const QString& key);

    bool quietEnd_ = false;
    // The field texts shown before the table was made again, by tag.
    QMap<int, QString> typedTexts_;
};

#pragma once

#include "controls/BaseViewController.h"
#include "controls/GroupedTableSource.h"

class BaseNavigationController;
class GroupedTable;
class ScrollView;

// A settings screen: a grouped table in a non-scrolling scroll view below the navigation bar, the
// screen's title, and a left bar button titled "back_button_content" that runs backAction(). The
// screens fill the table as its source.
class SettingScreen : public BaseViewController, public GroupedTableSource {
    Q_OBJECT
public:
    explicit SettingScreen(const QString& titleKey, QWidget* parent = nullptr);
    ~SettingScreen() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void screenRotation(float width, float height, int direction) override;
    // Settings screens stand in portrait only.
    int supportedInterfaceOrientations() const override;
    virtual void backAction() = 0;

    ScrollView* settingScrollView() const { return settingScrollView_; }
    GroupedTable* settingTable() const { return settingTable_; }
    BaseNavigationController* navigationController() const;
    // Pops to `position` of the navigation stack (0 the page), one further while the batch
    // sending screen is open.
    void popToPosition(int position);

protected:
    // A tap's press, which ends the editing where it lands beside the fields; not the press that a
    // drag or a resting finger hands on.
    static bool isTapPress(const QEvent* event);
    // Pushes a screen above this one; without a navigation stack the screen is dropped.
    void push(QWidget* screen);
    // Pops this screen when it is on top.
    void popScreen();
    // From now on, while the screen shows, keyboardChanged() hears the height of the keyboard that
    // came up at the window's foot, and 0 when it went down.
    void followKeyboard();
    virtual void keyboardChanged(int /*height*/) {}
    // The frame in the window of a keyboard of this height at its foot.
    QRect keyboardFrame(int height) const;

private:
    void layoutArea(int width, int height);

    QString titleKey_;
    ScrollView* settingScrollView_ = nullptr;
    GroupedTable* settingTable_ = nullptr;
};

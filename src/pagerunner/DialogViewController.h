#pragma once

#include "pagerunner/ViewController.h"

#include <QRect>

#include <optional>

// The controller of a dialog page, in a box over the main page. It starts on the dialog copy of
// Globe, shows every dialog page and message answer that arrives while it runs, and closes itself
// for any other page (handing it to the main controller) or for a button of kind 31.
class DialogViewController : public ViewController {
    Q_OBJECT
public:
    explicit DialogViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    // The dialog re-reads no settings when it shows again.
    void viewWillAppear(bool animated) override;
    void notice(const PageArray& page) override;
    void addNSNotificationCenter() override;
    // Closes the dialog and hands the page loop back to the main controller, which shows the page
    // when there is one, else its own page as it was. The controller is deleted afterwards.
    void deleteSelf(const std::optional<PageArray>& page);
    // The settings and About screens go on the main navigation stack, over the page and the dialog.
    void menuSetting();
    void aboutButton();

    // The dialog's box for a header of width cells by height rows on the page grid of Globe:
    // centred, a size of 0 counting one, cut to the screen width and to the screen height less 40.
    static QRect boxFrame(int width, int height);

    // The sled's reads are written into the focused input and go through the scan sink.
    void readerScan(const ScanRead& read) override;

protected:
    bool handsOverDialogPages() const override { return false; }
    bool ownsPageFrame() const override { return false; }
    bool drivesSP1Sled() const override { return false; }
    void placePageBox(const XMLEntity& header) override;
    void placePageBoxAgain() override;
    void closeByButton() override;
    ViewController* screenHost() override;
    // The box scrolls over its page's controls only: never on into the screen-sized page or the
    // keyboard's band that the main page takes.
    QSizeF pageContentSize(const QSizeF& asked) const override;

private:
    ViewController* mainController() const;
    // The box while the keyboard shows: standing on the keys, cut to the room above them.
    QRect standingAboveKeyboard(QRect box) const;
    std::optional<int> keyboardTop() const;
    bool closed_ = false;
    // The header's size in cells and rows that the box was sized on.
    QSize boxCells_;
};

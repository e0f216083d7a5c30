#pragma once

#include <QObject>

#include <optional>

class QKeyEvent;
class ViewController;

// Tab and Shift+Tab on the page while no input is being edited (after Return ended an edit, or a
// touch on the bare page): the focus moves on from the input last edited, as the keys move it while
// that input is edited. The keys reach the window, or the page scroll view that took the focus,
// instead of an input then.
class PageTabKeys : public QObject {
public:
    explicit PageTabKeys(ViewController& page);

    // Forward for Tab, backward for Shift+Tab; nothing for any other key or with Ctrl, Alt or Meta.
    static std::optional<bool> tabDirection(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reachesPage(const QObject* watched) const;

    ViewController& page_;
};

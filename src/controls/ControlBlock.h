#pragma once

#include <QList>
#include <QWidget>

// A transparent widget that covers the whole content of a page container and holds a run of the
// page's controls. Controls keep their page coordinates, but each has only a few dozen siblings,
// so showing or repainting one costs the same on a page of any size.
class ControlBlock : public QWidget {
    Q_OBJECT
public:
    static constexpr int capacity = 64;

    // The block that takes the next control of content: its last child while that is a block with
    // room, else a new hidden block, shown once it is full or by showBlocks.
    static QWidget* holderFor(QWidget* content);
    // Shows the blocks of content still being filled; a build pass ends with it.
    static void showBlocks(QWidget* content);
    // The controls of content in page order, seen through their blocks.
    static QList<QWidget*> controlsOf(QWidget* content);
    // Takes every child off content at once: they move into one hidden holder of the same window,
    // deleted after the event loop has turned, so the window's focus chain is not walked once per
    // control and the next page paints before the old one is deleted.
    static void releaseChildren(QWidget* content);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ControlBlock(QWidget* content);
    void scheduleMask();
    void refreshMask();

    bool maskDue_ = false;
};

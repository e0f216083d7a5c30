#pragma once

#include "settings/LinkedReader.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <functional>
#include <vector>

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;

// The panel of the reader information screen: the linked reader's type and number in a framed
// box, with a button that asks the screen to break the link.
class BluetoothInfoFooterView : public QWidget {
    Q_OBJECT
public:
    static constexpr int fadeMilliseconds = 500;

    // initWithFrame:
    explicit BluetoothInfoFooterView(const QRect& frame, QWidget* parent = nullptr);

    // The disconnect button's action: runs breakDeviceBlock.
    void btn();
    // Shown and fully opaque with the lines.
    void showLines(const ReaderPanelLines& lines);
    // Fully transparent and hidden at once.
    void hideNow();
    // Fades to transparent, then hides and runs done (each done asked for while it fades).
    void fadeOut(std::function<void()> done);
    bool isFading() const { return fade_ != nullptr; }
    qreal opacity() const;

    QPointer<QWidget> baseView;
    QPointer<QLabel> title_Label1;
    QPointer<QLabel> title_Label2;
    QPointer<QLabel> title_Label3;
    QPointer<QLabel> content_Label1;
    QPointer<QLabel> content_Label2;
    QPointer<QPushButton> disconnect_Btn;
    std::function<void()> breakDeviceBlock;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPanel();
    // Ends a running fade as if it had run out.
    void finishFade();

    QGraphicsOpacityEffect* opacity_;
    QPointer<QPropertyAnimation> fade_;
    std::vector<std::function<void()>> fadeDone_;
};

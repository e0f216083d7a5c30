#pragma once

#include "controls/ScrollView.h"

#include <QPointer>

#include <memory>

class PopUpView;
struct Notification;
struct SubXmlEntity;
struct XMLEntity;

// The sub-page pop-up: a panel on the sub-page's own page grid, shown in a PopUpView, either over
// the whole screen or, for a dialog of kind 2, centred at the sub-page's size. The page runner
// builds the sub-page's controls into contentView() and then shows popupView.
class HPopup : public ScrollView {
    Q_OBJECT
public:
    // The panel inside a new container that is not shown yet; the container owns the panel.
    static HPopup* initBuildHPopup(const std::shared_ptr<SubXmlEntity>& entity);
    static HPopup* initBuildHXMLEntityPopup(const std::shared_ptr<XMLEntity>& entity);
    ~HPopup() override;

    void keyboardWillShow(const Notification& notification);
    void keyboardWillHidden(const Notification* notification = nullptr);
    void closeKeyBoard();
    // Whether a tap on the widget closes the keyboard: not on inputs, buttons, images and table cells.
    bool gestureRecognizer(QWidget* touched);
    // Lays the container and the panel out again for the application frame of a new screen size,
    // on the page grid of Globe; the panel's controls are the page runner's to spread.
    void layOutFor(const QRectF& screen);

    QPointer<PopUpView> popupView;
    QPointer<ScrollView> sview;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shape {
        int width = 0;
        int height = 0;
        int bitmap = 0;
        int dialog = 0;
        QString bgColor;
    };

    HPopup(const Shape& shape, const QRectF& frame, QWidget* parent);
    static HPopup* build(const Shape& shape);
    static QRectF panelFrame(const Shape& shape, const QRectF& screen);
    void paintLook(const QString& bgColor);
    void setKeyboardHeight(qreal height);
    // Scrolls the container so that the panel's input that has the focus stands above the keyboard.
    void showAboveKeyboard(QWidget* focused);
    void judgePress(QWidget* touched, quint64 time);

    Shape shape_;
    // A press travels up to the parents that ignore it; it is judged once, where it landed.
    quint64 lastPressTime_ = 0;
    QPointer<QWidget> lastTouched_;
    // The keyboard's height as its will-show reported it, which the content has grown by; 0 while it
    // is hidden.
    qreal keyboardHeight_ = 0;
};

/*
 * Shows the short option list in a pop-up over the key window and carries the choice back to the
 * combobox. The constructor makes the pop-up and moves this widget into it; setCombobox must
 * follow, since it builds the table. Both kinds of tap go through choose, which selects the
 * option, presses the linked button and dismisses the pop-up, and then the combobox's script
 * callbacks run. A tap beside the table only dismisses.
 */
#include "controls/ComboboxSimple1.h"

#include "controls/Combobox.h"
#include "controls/ComboboxOptionTable.h"
#include "controls/PopUpView.h"
#include "core/Globe.h"
#include "platform/MainScreen.h"
#include "platform/ResizeFollower.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

constexpr int screenEdge = 20;

} // namespace

ComboboxSimple1::ComboboxSimple1(QWidget* parent) : QWidget(parent) {
    const QRectF frame = MainScreen::applicationFrame();
    popview = new PopUpView(frame, MainScreen::keyWindow());
    popview->setGeometry(frame.toRect());
    // The parent passed in is replaced here: the list lives inside the pop-up's content view and
    // fills its frame, so taps beside the table land on it.
    setParent(popview->contentView());
    setGeometry(QRect(QPoint(0, 0), frame.size().toSize()));
    setAttribute(Qt::WA_NoSystemBackground);
    // A turned window keeps the list open, centred on the window's new size.
    ResizeFollower::follow(MainScreen::keyWindow(), this, [this](const QSize& screen) {
        const QRect frame = MainScreen::applicationFrame().toRect();
        if (popview)
            popview->setGeometry(frame);
        setGeometry(QRect(QPoint(0, 0), frame.size()));
        placeTable(screen);
    });
}

void ComboboxSimple1::setCombobox(Combobox* owner, const QList<std::shared_ptr<Option>>& options) {
    combobox = owner;
    data = options;
    // A repeated call replaces the table along with its connections, so it must not be made from
    // one of the old table's own signals.
    delete table_;
    const ComboboxOptionTable::RowLook look = ComboboxOptionTable::shortListLook();
    table_ = new ComboboxOptionTable(data, look, this);
    table_->setStyleSheet(QStringLiteral("QTableWidget { background: white; border: 1px solid black; "
                                         "border-radius: 10px; gridline-color: rgba(0, 0, 0, 51); }"));
    const Globe* globe = Globe::getInstall();
    placeTable(QSize(globe->screenWidth, globe->screenHight));
    connect(table_, &ComboboxOptionTable::rowChosen, this, &ComboboxSimple1::didSelectRow);
    connect(table_, &ComboboxOptionTable::radioChosen, this, &ComboboxSimple1::selectButtonClick);
    table_->show();
}

// Centred with all its rows; rows that a low screen cannot hold scroll inside the list.
void ComboboxSimple1::placeTable(const QSize& screen) {
    // The window can be resized before setCombobox has made a table.
    if (!table_)
        return;
    const int rows = ComboboxOptionTable::shortListLook().rowHeight * static_cast<int>(data.size());
    // Ten phone rows need 400. On a screen 480 high they fit within 440 and start at 40; on one
    // 320 high the list is cut to 280, starts at 20 and gets a scroll bar.
    const int height = std::min(rows, std::max(0, screen.height() - 2 * screenEdge));
    table_->setVerticalScrollBarPolicy(height < rows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    table_->setGeometry(screenEdge, screen.height() / 2 - height / 2, screen.width() - 2 * screenEdge,
                        height);
}

QPointer<Combobox> ComboboxSimple1::choose(int row) {
    const QPointer<Combobox> owner = combobox;
    // A bad row or a vanished combobox ends here, with the list still open and no callback run.
    if (row < 0 || row >= data.size() || !owner)
        return nullptr;
    owner->selectOption(data[row]);
    // Runs after the selection, so the linked button is pressed with the new option already in
    // place.
    fun21Action();
    if (popview)
        popview->dismiss();
    return owner;
}

void ComboboxSimple1::didSelectRow(int row) {
    if (const QPointer<Combobox> owner = choose(row)) {
        owner->jsItemSelected();
        // jsItemSelected can run the page's script, so the combobox is checked again before the
        // second callback.
        if (owner)
            owner->jsClickCallBack();
    }
}

// Unlike a tap on the text, a tap on the radio image does not call jsItemSelected.
void ComboboxSimple1::selectButtonClick(int row) {
    if (const QPointer<Combobox> owner = choose(row))
        owner->jsClickCallBack();
}

void ComboboxSimple1::TapBgClickEvent() {
    if (popview)
        popview->dismiss();
}

void ComboboxSimple1::fun21Action() {
    if (combobox)
        combobox->fun21Action();
}

void ComboboxSimple1::mousePressEvent(QMouseEvent* event) {
    // Accepting the press makes this widget receive the matching release, which is what closes the
    // list.
    event->accept();
}

// Touches on the table stay with the table; what reaches here fell beside it.
void ComboboxSimple1::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    TapBgClickEvent();
}

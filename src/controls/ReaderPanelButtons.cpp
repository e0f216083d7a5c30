/*
 * Puts buttons along the lower edge of a reader's panel and keeps them there when the panel
 * changes size. The panel owns the buttons, and followPanel() finds them again as its direct
 * children, so no list is kept.
 */
#include "controls/ReaderPanelButtons.h"

#include <QPushButton>

namespace ReaderPanelButtons {

QPushButton* add(QWidget* panel, const QString& title, int x) {
    auto* button = new QPushButton(title, panel);
    button->setGeometry(x, panel->height() - fromBottom, width, height);
    QFont font = button->font();
    font.setPixelSize(fontSize);
    button->setFont(font);
    // A clear button is a bare word over a moving picture: these show as buttons on any picture.
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255, 255, 255, 217); color: black;"
                                         " border: 1px solid #888888; border-radius: 8px; }"
                                         "QPushButton:pressed { background: rgba(200, 200, 200, 230); }"));
    return button;
}

QPushButton* addTorch(QWidget* panel, int x, std::function<void(QPushButton*)> switchOn,
                      std::function<void(QPushButton*)> switchOff) {
    QPushButton* torch = add(panel, QStringLiteral("ON"), x);
    QObject::connect(torch, &QPushButton::clicked, panel,
                     [torch, on = std::move(switchOn), off = std::move(switchOff)] {
                         // The button's text is the only record of the torch state. The handlers
                         // get the button so that they can change the text, which decides what the
                         // next press calls.
                         if (torch->text() == QLatin1String("ON"))
                             on(torch);
                         else
                             off(torch);
                     });
    return torch;
}

// Call this after the panel has its new size. A button in the right half keeps its distance from
// the right edge: at x 300 in a panel 400 wide, it moves to 500 when the panel grows to 600.
void followPanel(QWidget* panel, const QSize& oldSize) {
    for (QPushButton* button : panel->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        const bool right = button->geometry().center().x() > oldSize.width() / 2;
        const int x = right ? panel->width() - (oldSize.width() - button->x()) : button->x();
        button->move(x, panel->height() - fromBottom);
    }
}

} // namespace ReaderPanelButtons

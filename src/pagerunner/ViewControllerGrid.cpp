// ViewController: the controls of entities nested in grid cells, built once into each cell.
#include "pagerunner/ViewController.h"

#include "controls/Button.h"
#include "controls/FooterView.h"
#include "controls/Grid.h"
#include "controls/GridCell.h"
#include "controls/HeaderView.h"
#include "controls/Text.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/GridEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/TextEntity.h"

void ViewController::buildGridCells(Grid* grid) {
    for (int r = 0; r < grid->dataArray.size(); ++r) {
        for (int c = 0; c < grid->dataArray[r].size(); ++c) {
            const std::shared_ptr<Component>& slot = grid->dataArray[r][c];
            GridCell* cell = slot->subGridComponent ? grid->cellAt(r, c) : nullptr;
            if (!cell)
                continue;
            auto* holder = new QWidget;
            holder->resize(cell->size());
            cell->setContent(holder);
            cell->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            component(slot->subGridComponent, holder);
        }
    }
}

// Only inputs, texts and buttons are built into a cell, never into a bar.
void ViewController::component(const std::shared_ptr<Component>& nested, QWidget* cellView) {
    if (!nested || !cellView || qobject_cast<HeaderView*>(cellView) || qobject_cast<FooterView*>(cellView))
        return;
    if (const auto input = std::dynamic_pointer_cast<InputEntity>(nested)) {
        buildInput(input, cellView);
    } else if (const auto text = std::dynamic_pointer_cast<TextEntity>(nested)) {
        auto* control = new Text(text, cellView);
        controls_.allTexts.append(control);
        if (text->name.toUpper() == QLatin1String("SELECTPAGE"))
            control->setProperty("tag", selectPageTag);
        showBuiltControl(control);
    } else if (const auto button = std::dynamic_pointer_cast<ButtonEntity>(nested)) {
        buildButton(button, cellView);
        // A button without a title counts among the page's buttons but is neither shown nor pressed.
        if (button->value.isEmpty())
            if (Button* built = controls_.allButtons.constLast())
                built->hide();
    }
}

/*
 * Copies one layout from three parallel tables into the grid that Globe shares. The controller
 * adapts the grid last, since writing the tables afterwards would undo its work.
 */
#include "controls/PageLayout.h"

#include "controls/PageControllerControls.h"
#include "core/Globe.h"
#include "core/Logging.h"

void PageLayout::useSubPageLayout(int layoutNumber) {
    Globe* globe = Globe::getInstall();
    if (!globe->Screen_Info_Array.present())
        useLayoutTables(layoutNumber);
    const QVariantList actions = globe->act_Array.get();
    // The size is tested first because at(1) needs at least two entries.
    if (actions.size() > 1 && actions.at(1).toInt() == 1) {
        if (PageControllerControls* controller = PageControllerControls::inCharge())
            controller->landscapeAdapter();
    }
}

void PageLayout::useLayoutTables(int layoutNumber) {
    Globe* globe = Globe::getInstall();
    const QVariantList bitmaps = globe->bitmaps.get();
    const QVariantList fontSizes = globe->fontSizes.get();
    const QVariantList rowHeights = globe->clospan_heights.get();
    const qsizetype index = layoutNumber - 1;
    // Layout 1 reads index 0, and layout 0 gives -1 and is refused. All three tables are checked
    // before the first write, so the grid is never a mix of two layouts.
    if (index < 0 || index >= bitmaps.size() || index >= fontSizes.size() || index >= rowHeights.size()) {
        qCWarning(lcControls) << "layout number" << layoutNumber << "is outside the layout tables; grid kept";
        return;
    }
    globe->bitmap = bitmaps.at(index).toFloat();
    globe->fontSize = fontSizes.at(index).toFloat();
    globe->clospan_height = rowHeights.at(index).toFloat();
}

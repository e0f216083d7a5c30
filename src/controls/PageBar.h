#pragma once

#include "controls/ScrollView.h"

#include <memory>

struct SubXmlEntity;

// A fixed bar across the screen that holds the controls of one sub-page on its own page grid:
// the header at the top and the footer at the bottom.
class PageBar : public ScrollView {
    Q_OBJECT
public:
    // The bar's height in rows of its grid, after switching Globe's grid to its layout.
    static qreal useBarGrid(const SubXmlEntity& entity);

protected:
    PageBar(std::shared_ptr<SubXmlEntity> entity, qreal top, qreal height, QWidget* parent);
    // The background from the sub-page's bgColor, a picture scaled to the bar's size in Globe.
    void paintBarBackground(float barHeight);

    std::shared_ptr<SubXmlEntity> entity_;
};

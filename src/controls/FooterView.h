#pragma once

#include "controls/PageBar.h"

// The page's footer bar: the "FOOT" sub-page with its bottom edge on the bottom of the screen.
class FooterView : public PageBar {
    Q_OBJECT
public:
    explicit FooterView(std::shared_ptr<SubXmlEntity> footerEntity, QWidget* parent = nullptr);

    void setFootViewBg();
    std::shared_ptr<SubXmlEntity> footerEntity() const { return entity_; }
    void setFooterEntity(std::shared_ptr<SubXmlEntity> entity) { entity_ = std::move(entity); }

private:
    FooterView(std::shared_ptr<SubXmlEntity> footerEntity, qreal height, QWidget* parent);
};

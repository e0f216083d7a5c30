#pragma once

#include "controls/PageBar.h"

// The page's header bar: the "HEAD" sub-page across the top of the screen.
class HeaderView : public PageBar {
    Q_OBJECT
public:
    explicit HeaderView(std::shared_ptr<SubXmlEntity> headerEntity, QWidget* parent = nullptr);

    void setHeaderViewBg();
    std::shared_ptr<SubXmlEntity> headerEntity() const { return entity_; }
    void setHeaderEntity(std::shared_ptr<SubXmlEntity> entity) { entity_ = std::move(entity); }

private:
    HeaderView(std::shared_ptr<SubXmlEntity> headerEntity, qreal height, QWidget* parent);
};

#pragma once

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

// A phone's scroll indicator where content runs past its surface: a thin bar at the edge, with no
// arrow buttons at its ends.
inline void expectThinIndicator(const QScrollBar* bar, const char* which) {
    SCOPED_TRACE(which);
    ASSERT_TRUE(bar->isVisible()) << "the content runs past the surface";
    const bool across = bar->orientation() == Qt::Horizontal;
    EXPECT_LE(across ? bar->height() : bar->width(), 8);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    if (across)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
        EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty())
            << "no arrow button";
}

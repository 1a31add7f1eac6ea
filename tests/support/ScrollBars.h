// Where a part of a scroll bar (an arrow, the thumb) lies in the bar, as
// its style draws it, for tests that click or drag it as a user would.
#pragma once

#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace trev::test {

inline QRect ScrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum(), opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->sliderPosition();
    opt.pageStep = bar->pageStep(), opt.singleStep = bar->singleStep();
    opt.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

}  // namespace trev::test

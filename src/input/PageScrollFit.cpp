#include "input/PageScrollFit.h"

#include "core/Globe.h"

#include <algorithm>

namespace {

// How far the bottom of an input whose top lies at `top` on the page reaches down into a band at
// the window's foot; below 0 while it lies above the band.
double reachIntoBand(const PageScrollMetrics& m, double top, int size, int rows, float band) {
    return m.contentTop + PageScrollFit::inputBottom(top, size, m.rowHeight, rows) + band - m.screenHight;
}

// The status bar band the camera-scan lift keeps, whatever the top offset.
constexpr double statusBand = 20;

// The threshold test of a long page is 1 point short of the screen height, not short of the top
// offset; short pages are compared with the room between the top offset and the bars.
bool losesThreePoints(const PageScrollMetrics& m) {
    const float header = m.hasHeaderPage ? m.mHeaderViewHeight : 0;
    const float footer = m.hasFooterPage ? m.mFooterViewHeight : 0;
    if (m.highestUI > m.screenHight - (m.isIOS7 ? 1 : 0))
        return m.ios7StartPos != 0;
    const float top = m.isIOS7 ? m.ios7StartPos : 20;
    return 20 - header - footer != 0 && m.screenHight - top + 3 - header - footer >= m.highestUI;
}

} // namespace

PageScrollMetrics PageScrollMetrics::fromGlobe() {
    const Globe* globe = Globe::getInstall();
    PageScrollMetrics m;
    m.screenHight = globe->screenHight;
    m.ios7StartPos = globe->ios7StartPos;
    m.isIOS7 = globe->isIOS7;
    m.highestUI = globe->highestUI;
    m.mHeaderViewHeight = globe->mHeaderViewHeight;
    m.mFooterViewHeight = globe->mFooterViewHeight;
    m.mKeyBoardHeight = globe->mKeyBoardHeight;
    m.mDefaultKeyBoardHeight = globe->mDefaultKeyBoardHeight;
    m.mKeyBoardHeightOffSet = globe->mKeyBoardHeightOffSet;
    m.keyboardShowed = globe->isKeyBoardShowed;
    m.cameraOpen = globe->isOpenZbarScan;
    m.rowHeight = globe->clospan_height;
    return m;
}

// The ease-in-out timing of view animations: a cubic Bezier through (0.42, 0) and (0.58, 1).
QEasingCurve PageScrollFit::restoreCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

float PageScrollFit::keyboardBand(const PageScrollMetrics& m) {
    const float height = m.mKeyBoardHeight != 0 ? m.mKeyBoardHeight : m.mDefaultKeyBoardHeight;
    return height + m.mKeyBoardHeightOffSet;
}

double PageScrollFit::inputBottom(double top, int size, float rowHeight, int rows) {
    return top + std::max(rows, 1) * (1 + (size - 1) * 0.5) * double(rowHeight);
}

float PageScrollFit::keyboardContentHeight(const PageScrollMetrics& m) {
    const float page = m.screenHight - m.ios7StartPos - m.headerFrameHeight - m.footerFrameHeight;
    const float body = std::max(m.highestUI, page);
    return body + (m.keyboardShowed ? keyboardBand(m) : 0) - m.mFooterViewHeight;
}

std::optional<float> PageScrollFit::keyboardOffset(const PageScrollMetrics& m, double top, int size,
                                                   int rows) {
    const double into = reachIntoBand(m, top, size, rows, keyboardBand(m));
    if (into < 0)
        return std::nullopt;
    const float camera = m.cameraOpen ? float(m.screenHight / 4) : 0;
    // An input taller than the room between the header bar and the band keeps its top in sight.
    return float(std::min(into, top)) + camera;
}

std::optional<float> PageScrollFit::arrivalOffset(const PageScrollMetrics& m, double top, int size,
                                                  float band) {
    const double into = reachIntoBand(m, top, size, 1, band);
    if (into <= 0)
        return std::nullopt;
    return float(std::min(into, top));
}

float PageScrollFit::restoredContentHeight(const PageScrollMetrics& m) {
    const float height = m.highestUI - (losesThreePoints(m) ? 3 : 0);
    const float extra = m.cameraOpen ? m.toolbarHeight : m.keyboardShowed ? keyboardBand(m) : 0;
    return height + extra;
}

// An input whose lower edge would be under the keyboard while its top is on screen is lifted as
// far as when the keyboard shows, so the focus never lands on a hidden input. A keyboard that is
// down covers nothing: the height it last had would lift the input out of sight, behind the camera
// strip after a read.
std::optional<ScrollOffset> PageScrollFit::nextInputOffset(const PageScrollMetrics& m, double top, int size,
                                                           int rows) {
    const double bottom = inputBottom(top, size, m.rowHeight, rows);
    const double inWindow = m.contentTop + bottom;
    const float screen = m.screenHight;
    const float keyboard = m.keyboardShowed ? m.mKeyBoardHeight : 0;
    if ((inWindow > screen - keyboard && top < screen) || (bottom > screen && m.keyboardShowed))
        return ScrollOffset{true, float(inWindow + keyboard - screen)};
    if (bottom > screen)
        return ScrollOffset{false, float(top - screen + m.rowHeight)};
    return std::nullopt;
}

std::optional<float> PageScrollFit::editingOffset(const PageScrollMetrics& m, double top, int size) {
    const double below = top + m.mHeaderViewHeight;
    const double bottom = inputBottom(below, size, m.rowHeight);
    const float screen = m.screenHight;
    const bool underKeyboard = bottom > screen - m.mKeyBoardHeight && below < screen;
    if (bottom > screen && !underKeyboard)
        return float(bottom - screen);
    return std::nullopt;
}

std::optional<float> PageScrollFit::cameraInputOffset(const PageScrollMetrics& m, double top, int size) {
    const double bottom = inputBottom(top, size, m.rowHeight);
    const double keyboard = m.mKeyBoardHeight != 0 ? m.mKeyBoardHeight : m.mDefaultKeyBoardHeight;
    if (bottom > m.screenHight - m.ios7StartPos - keyboard)
        return float(bottom + keyboard - m.screenHight + statusBand);
    return std::nullopt;
}

#include "controls/AlertText.h"

#include "controls/TextMeasures.h"

namespace {

// The texts keep clear of the box's rounded sides; the buttons' separators run from side to side.
constexpr int textInset = 16;
// Widths that stand for the two size hints beside the widths a layout asks heights for.
constexpr int hintWidth = -1;
constexpr int minimumHintWidth = -2;

TextMeasures& measures() {
    static TextMeasures kept(64);
    return kept;
}

} // namespace

AlertText::AlertText(const QString& text, const QFont& font, QWidget* parent) : QLabel(text, parent) {
    setFont(font);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setContentsMargins(textInset, 0, textInset, 0);
    setVisible(!text.isEmpty());
}

QSize AlertText::sizeHint() const {
    return measures().of(text(), font(), hintWidth, [this] { return QLabel::sizeHint(); });
}

QSize AlertText::minimumSizeHint() const {
    return measures().of(text(), font(), minimumHintWidth, [this] { return QLabel::minimumSizeHint(); });
}

int AlertText::heightForWidth(int width) const {
    if (width < 0)
        return QLabel::heightForWidth(width);
    return measures()
        .of(text(), font(), width, [this, width] { return QSize(width, QLabel::heightForWidth(width)); })
        .height();
}

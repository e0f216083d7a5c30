#include "core/ScreenLayout.h"

#include <QRegularExpression>

namespace {

constexpr int tabletShorterSide = 600;
const QString windowSizeOption = QStringLiteral("--window-size");

std::optional<QSize> parseSize(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

} // namespace

std::optional<QSize> ScreenLayout::windowSizeArgument(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == windowSizeOption && i + 1 < arguments.size())
            return parseSize(arguments.at(i + 1));
        if (argument.startsWith(windowSizeOption + QLatin1Char('=')))
            return parseSize(argument.mid(windowSizeOption.size() + 1));
    }
    return std::nullopt;
}

bool ScreenLayout::isTablet(const QSize& screen) {
    return std::min(screen.width(), screen.height()) >= tabletShorterSide;
}

QVariantList ScreenLayout::cellWidthsFor(const QVariantList& table, bool tablet, int width) {
    const double factor = double(width) / (tablet ? tabletWidth : phoneWidth);
    QVariantList cells;
    cells.reserve(table.size());
    for (const QVariant& cell : table)
        cells.append(cell.toDouble() * factor);
    return cells;
}

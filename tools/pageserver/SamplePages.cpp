#include "SamplePages.h"

#include "PageStreamBuilder.h"

namespace {

constexpr int jumpButton = 1;
constexpr int commitButton = 2;
constexpr int textInput = 1;

TextEntity text(const QString& value, int row) {
    TextEntity e;
    e.value = value;
    e.point_x = 1;
    e.point_y = row;
    e.cellwidth = 20;
    e.cellheight = 1;
    return e;
}

QByteArray indexPage() {
    PageStreamBuilder builder;
    XMLEntity header;
    header.bitmap = 1;
    InputEntity input;
    input.type = textInput;
    input.param = QStringLiteral("name");
    input.point_x = 1;
    input.point_y = 4;
    input.cellwidth = 20;
    input.cellheight = 1;
    ButtonEntity button;
    button.type = commitButton;
    button.value = QStringLiteral("OK");
    button.url = QStringLiteral("next");
    button.point_x = 1;
    button.point_y = 7;
    button.cellwidth = 10;
    button.cellheight = 1;
    builder.header(header)
        .add(text(QStringLiteral("Welcome to Tarvo. Your name:"), 2))
        .add(input)
        .add(button);
    return builder.data();
}

QByteArray nextPage() {
    PageStreamBuilder builder;
    XMLEntity header;
    header.bitmap = 1;
    ButtonEntity back;
    back.type = jumpButton;
    back.value = QStringLiteral("Back");
    back.url = QStringLiteral("index");
    back.point_x = 1;
    back.point_y = 5;
    back.cellwidth = 10;
    back.cellheight = 1;
    builder.header(header).add(text(QStringLiteral("Thank you. This is the second page."), 2)).add(back);
    return builder.data();
}

} // namespace

std::optional<QByteArray> SamplePages::page(const QString& name) {
    if (name == QLatin1String("index"))
        return indexPage();
    if (name == QLatin1String("next"))
        return nextPage();
    return std::nullopt;
}

/*
 * Splits a button URL into a sub-page name and a map of texts, copying either all inputs or those
 * the items name.
 */
#include "pagerunner/SubPageRequest.h"

namespace {

std::optional<QString> textOf(const QList<SubPageRequest::PageInput>& inputs, const QString& param) {
    // The first input with the param wins, even when its text is empty.
    for (const auto& [name, text] : inputs)
        if (name == param)
            return text;
    return std::nullopt;
}

} // namespace

std::optional<SubPageRequest> SubPageRequest::parse(const QString& url, const QList<PageInput>& inputs) {
    if (url.isEmpty())
        return std::nullopt;
    const QStringList parts = url.split(QLatin1Char('?'));
    SubPageRequest request;
    request.name = parts.first();
    if (parts.size() == 1) {
        for (const auto& [param, text] : inputs)
            request.values.insert(param, text);
        return request;
    }
    // Text after a second "?" is ignored.
    for (const QString& item : parts.at(1).split(QLatin1Char('&'))) {
        const QStringList named = item.split(QLatin1Char(':'));
        const QString& param = named.first();
        if (param.isEmpty())
            continue;
        // With input P holding 7, "P:K" stores 7 under K; a third part, as in "P:K:X", is not
        // read.
        if (const std::optional<QString> text = textOf(inputs, param))
            request.values.insert(named.size() > 1 ? named.at(1) : param, *text);
    }
    return request;
}

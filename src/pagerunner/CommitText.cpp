/*
 * Builds a request text from page values and keeps marked ones in the run's memory. A failed
 * escape sets refused_, which nothing here clears, so one bad value refuses the text even if later
 * ones fit; item does not escape, so its callers pass the escaped value.
 */
#include "pagerunner/CommitText.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"

std::optional<QString> CommitText::escaped(const QString& value) {
    std::optional<QString> result = Tools::encodeURL(value);
    if (!result) {
        qCWarning(lcPageRunner) << "a page value does not fit the code page; the commit is refused";
        refused_ = true;
    }
    return result;
}

QString CommitText::unsendableMessage(const QString& key) {
    if (key.isEmpty())
        return Tools::getLocalizedString(QStringLiteral("value_not_in_code_page"));
    return Tools::getLocalizedString(QStringLiteral("input_not_in_code_page")).arg(key);
}

void CommitText::item(const QString& key, const QString& value) {
    text_ += QLatin1Char('&') + key + QLatin1Char('=') + value;
}

QString CommitText::keyOf(const QString& param) {
    return param.startsWith(QLatin1Char('#')) ? param.mid(1) : param;
}

QString CommitText::memoryNameOf(const QString& param) {
    return param.startsWith(QLatin1Char('#')) ? param.mid(1) : QString();
}

void CommitText::remember(const QString& name, const QString& value) {
    Globe* globe = Globe::getInstall();
    // The map is copied, changed and stored back whole: other names stay, and an equal name takes
    // the new value.
    QVariantMap memory = globe->previousBatchPageParams.get();
    memory.insert(name, value);
    globe->previousBatchPageParams = memory;
}

// "#qty" is remembered as "qty"; "qty" or a bare "#" stores nothing.
void CommitText::rememberMarked(const QString& param, const QString& value) {
    if (const QString name = memoryNameOf(param); !name.isEmpty())
        remember(name, value);
}

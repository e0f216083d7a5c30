#include "pagerunner/CommitText.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/Tools.h"

QString CommitText::encoded(const QString& value) {
    const std::optional<QString> escaped = Tools::encodeURL(value);
    if (escaped)
        return *escaped;
    qCWarning(lcPageRunner) << "a page value does not fit the code page; the commit is refused";
    refused_ = true;
    return {};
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
    QVariantMap memory = globe->previousBatchPageParams.get();
    memory.insert(name, value);
    globe->previousBatchPageParams = memory;
}

void CommitText::rememberMarked(const QString& param, const QString& value) {
    if (const QString name = memoryNameOf(param); !name.isEmpty())
        remember(name, value);
}

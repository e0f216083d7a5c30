#pragma once

#include <QJSValue>
#include <QObject>

// The script constructor HardCtrl: writes a tag's ID on the TEC reader.
class JSHardCtrl : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE JSHardCtrl() = default;

    // The reader library's immediate result; the write's outcome is only logged.
    Q_INVOKABLE int rfidWriteUII(const QJSValue& tagId = QJSValue(),
                                 const QJSValue& destinationId = QJSValue());
};

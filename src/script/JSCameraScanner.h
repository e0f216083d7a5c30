#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>

class TarvoJSPage;

// The script constructor CameraScanner: opens and closes the camera reader of the page in charge.
// Without a page object it does nothing and is never shown.
class JSCameraScanner : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* jsPage READ jsPage)
public:
    Q_INVOKABLE explicit JSCameraScanner(const QJSValue& page = QJSValue());

    Q_INVOKABLE void show();
    Q_INVOKABLE bool isShow() const;
    // Closes an open reader 0.3 s later, on the page controller in charge at the call.
    Q_INVOKABLE void close();

    QObject* jsPage() const;

private:
    QPointer<TarvoJSPage> jsPage_;
};

#pragma once

#include <QJSValue>
#include <QObject>

#include <memory>

class Print;

// The script mirror of the page's print element. Every lookup makes a new mirror, to which the
// print element then reports the printer's answer to a script's print.
class JSPrint : public QObject {
    Q_OBJECT
    Q_PROPERTY(QJSValue target READ target WRITE setTarget)
    Q_PROPERTY(QJSValue url READ url WRITE setUrl)
    Q_PROPERTY(QJSValue value READ value WRITE setValue)
    Q_PROPERTY(int type MEMBER type)
public:
    // A new mirror, bound both ways.
    static JSPrint* bindTo(const std::shared_ptr<Print>& print);

    // Prints with `type` after the script call; the printer's answer goes to the listener.
    Q_INVOKABLE void print(const QJSValue& listener = QJSValue());
    // Prints with `type` after the script call; the result goes to the server as a print does.
    Q_INVOKABLE void printAndRequest();
    // Sends the last result to the server.
    Q_INVOKABLE void request();

    // Calls the print listener with this mirror and the return code; its result is not used.
    void jsPrintCallBack();

    std::weak_ptr<Print> printElement;
    QString callJSMethodName;
    int type = 0;
    int returnCode = 0;

private:
    JSPrint();
    QJSValue target() const;
    void setTarget(const QJSValue& text);
    QJSValue url() const;
    void setUrl(const QJSValue& text);
    QJSValue value() const;
    void setValue(const QJSValue& text);
    // Runs the work on the print element after the script call, when it is still there.
    void later(std::function<void(Print&)> work);
};

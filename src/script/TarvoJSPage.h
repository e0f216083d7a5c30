#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>

class PageScriptHost;

// The script global `page`: one object for the whole run, shared by the main and the dialog
// engine. It keeps no page state; every operation works on the page controller in charge at the
// moment of the call. Arguments arrive as script values and are read as the script sees them.
class TarvoJSPage : public QObject {
    Q_OBJECT
public:
    TarvoJSPage();

    Q_INVOKABLE QJSValue findButtonByKey(const QJSValue& key = QJSValue());
    Q_INVOKABLE QJSValue findButtonByID(const QJSValue& id = QJSValue());
    Q_INVOKABLE QJSValue findAllButtons();
    Q_INVOKABLE QJSValue findInputByID(const QJSValue& id = QJSValue());
    Q_INVOKABLE QJSValue findInputByParam(const QJSValue& param = QJSValue());
    Q_INVOKABLE QJSValue findCheckboxByParam(const QJSValue& param = QJSValue());
    Q_INVOKABLE QJSValue findComboboxByParam(const QJSValue& param = QJSValue());
    Q_INVOKABLE QJSValue findComboboxByID(const QJSValue& id = QJSValue());
    Q_INVOKABLE QJSValue findRadioButtonByParam(const QJSValue& param = QJSValue());
    Q_INVOKABLE QJSValue findHintByName(const QJSValue& name = QJSValue());
    Q_INVOKABLE int hint(const QJSValue& method = QJSValue(), const QJSValue& time = QJSValue(),
                         const QJSValue& delay = QJSValue(), const QJSValue& count = QJSValue());
    Q_INVOKABLE QJSValue findAllImage();
    Q_INVOKABLE QJSValue findTextByID(const QJSValue& id = QJSValue());
    Q_INVOKABLE QJSValue findTextByName(const QJSValue& name = QJSValue());
    Q_INVOKABLE QJSValue findPrintByID(const QJSValue& id = QJSValue());
    Q_INVOKABLE void requestUrl(const QJSValue& url = QJSValue(), const QJSValue& code = QJSValue());
    Q_INVOKABLE void showDialog(const QJSValue& title = QJSValue(), const QJSValue& message = QJSValue());
    Q_INVOKABLE void showTextMessage(const QJSValue& message = QJSValue(),
                                     const QJSValue& duration = QJSValue());
    Q_INVOKABLE void putSession(const QJSValue& key = QJSValue(), const QJSValue& value = QJSValue());
    Q_INVOKABLE QJSValue getSession(const QJSValue& key = QJSValue());
    Q_INVOKABLE QString getFocus();
    Q_INVOKABLE void setFocus(const QJSValue& id = QJSValue());
    Q_INVOKABLE void setConfig(const QJSValue& name = QJSValue(), const QJSValue& value = QJSValue());

    // Not seen by scripts.
    // The page controller in charge, with the whole of its page built.
    static PageScriptHost* getViewController();
    // The page script's "onScan" with the value: true goes on with the ordinary scan handling.
    bool jsScanValueCallBackMethod(const QString& value);
    void resetJSSetFocusBool();

    // Kept for the whole run, across pages, dialog pages and script loads.
    QHash<QString, QString> sessionDic;

    // The page's file elements (TarvoJSPageFiles.cpp): every lookup makes a new mirror.
    Q_INVOKABLE QJSValue findFileByID(const QJSValue& id = QJSValue());
    Q_INVOKABLE QJSValue findFileByName(const QJSValue& name = QJSValue());

    // A new script GPS object over the one GPS service.
    Q_INVOKABLE QObject* getGpsManager();

private:
    static void focusComboboxOrButton(const QString& id);
};

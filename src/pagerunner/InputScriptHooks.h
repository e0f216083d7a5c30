#pragma once

#include <QPointer>
#include <QString>

#include <optional>

class QWidget;
class TarvoJSPage;

// The script listeners that the input side calls: those kept by name on the script mirrors of the
// page's inputs (jsInput) and buttons (jsButton), each called through its mirror's callback. A
// control without a mirror, or whose mirror names no listener, has none.
class InputScriptHooks {
public:
    InputScriptHooks() = default;
    // Hooks whose page script is the page object the controller holds.
    explicit InputScriptHooks(const QPointer<TarvoJSPage>* page) : page_(page) {}
    virtual ~InputScriptHooks() = default;

    // Runs the input's edit-finished listener.
    virtual void inputEditFinished(QWidget* input);
    // Runs the input's focus-change listener with whether it takes or leaves the focus.
    virtual void inputFocusChanged(QWidget* input, bool focused);
    // Hands a change to the input's editing listener; false when the input has none.
    virtual bool inputEditing(QWidget* input, const QString& piece);
    // False when the script switched off the validation that runs when the input's editing ends.
    virtual bool inputValidate(QWidget* input);
    // Runs the button's click listener; false when the button has none.
    virtual bool buttonClicked(QWidget* button);
    // Whether the page has a script page object; without one no scan listener runs.
    virtual bool hasPageScript() const;
    // The page script's "onScan" with the value; false without a page script.
    virtual bool onScan(const QString& value);
    // Whether the input's mirror names a before-validate scan listener.
    virtual bool hasScanBeforeValidate(QWidget* input);
    // Runs the input's before-validate scan listener with the value and the symbology name and
    // answers the mirror's value afterwards; nothing when the input has no such listener.
    virtual std::optional<QString> scanBeforeValidate(QWidget* input, const QString& value,
                                                      const QString& barcodeType);
    // Runs the input's scan listener with the value and the symbology name.
    virtual void scanned(QWidget* input, const QString& value, const QString& barcodeType);

private:
    const QPointer<TarvoJSPage>* page_ = nullptr;
};

/*
 * Builds an alert panel whose kind selects the buttons and whose buttons mostly post named
 * notifications. show gets the panel from make, which fills it through addButtons, and presents it
 * on the host. An empty action means that the button posts nothing.
 */
#include "controls/ErrorDialog.h"

#include "controls/AlertPanel.h"
#include "core/Logging.h"
#include "core/NotificationCenter.h"
#include "core/Tools.h"

namespace {

std::function<void()> post(const char* name) {
    // The lambda keeps the bare pointer, so the name must outlive the dialog; string literals do.
    return [name] { NotificationCenter::defaultCenter().post(QString::fromLatin1(name)); };
}

QString text(const char* key) {
    return Tools::getLocalizedString(QString::fromLatin1(key));
}

// One button serves two listeners, told apart by the caller. With none the function is empty and
// the button posts nothing.
std::function<void()> batchAction(AlertCaller caller) {
    switch (caller) {
    case AlertCaller::serverLink:
        return post("tarvo_commit_msg_batch");
    case AlertCaller::batchSendScreen:
        return post("tarvo_batch_msg_batch");
    case AlertCaller::none:
        break;
    }
    return {};
}

void addSettingsAndRetry(AlertPanel& dialog) {
    // The settings button depends on Tools::showSetting; retry is added either way and comes after
    // it.
    if (Tools::showSetting())
        dialog.addAction(text("cant_set"), post("tarvo_viewcontroller_msg_set"));
    dialog.addAction(text("cant_retry"), post("tarvo_commit_msg_retry"));
}

void addButtons(AlertPanel& dialog, int kind, AlertCaller caller) {
    switch (kind) {
    case 0:
        dialog.addAction(QStringLiteral("OK"), {});
        break;
    case 1:
        addSettingsAndRetry(dialog);
        break;
    case 2:
        // Only the middle button of this kind posts; the other two carry no action.
        dialog.addAction(text("close"), {});
        dialog.addAction(text("cant_retry"), post("tarvo_commit_msg_retry"));
        dialog.addAction(text("cant_exit"), {});
        break;
    case 3:
        addSettingsAndRetry(dialog);
        dialog.addAction(QStringLiteral("Batch"), batchAction(caller));
        break;
    case 4:
        dialog.addAction(text("create_new_si"), post("tarvo_viewcontroller_msg_close"));
        break;
    }
}

} // namespace

// Made inside the window it will cover: each widget made outside any window looks its screen up
// again, for its font.
AlertPanel* ErrorDialog::make(const QString& title, const QString& message, int kind, AlertCaller caller,
                              QWidget* host) {
    qCInfo(lcCore) << "error dialog:" << title << message << kind;
    // Tested before the panel is created, so nothing has to be freed and addButtons meets only
    // kinds it knows.
    if (kind < 0 || kind > 4)
        return nullptr;
    // Kind 0 shows the title alone; its message reaches only the log.
    auto* dialog = new AlertPanel(title, kind == 0 ? QString() : message, host ? host->window() : nullptr);
    addButtons(*dialog, kind, caller);
    return dialog;
}

AlertPanel* ErrorDialog::show(const QString& title, const QString& message, int kind, AlertCaller caller,
                              QWidget* host) {
    AlertPanel* dialog = make(title, message, kind, caller, host);
    if (dialog)
        dialog->present(host);
    return dialog;
}

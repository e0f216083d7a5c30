/*
 * Keeps two instances of one property table, a main one and a copy for dialog pages, and
 * getInstall() picks between them by dialogPageRuns. Copying, clearing and listing each expand
 * TARVO_GLOBE_PROPERTIES and rely on overloads for atomics and Guarded values, so a property added
 * to that table takes part in all of them. dialogData() fills the copy from the main instance.
 * releaseDialogGlobe() and restart() only mark the copy as released, and the next dialog() call
 * wipes it.
 */
#include "core/Globe.h"

#include "core/DataRoot.h"
#include "core/DialogPageFlag.h"
#include "core/ErrorAlerts.h"
#include "core/Seam.h"

#include <QDateTime>

#include <mutex>

namespace {

// An atomic has no absent state, so the source's scalar replaces the target's even when it is
// zero.
template <typename T> void copyIfPresent(std::atomic<T>& to, const std::atomic<T>& from) {
    to.store(from.load());
}
// An absent source value leaves the target as it was, so copying merges into the target rather
// than mirroring the source.
template <typename T> void copyIfPresent(Guarded<T>& to, const Guarded<T>& from) {
    if (from.present())
        to = from.get();
}

// Gives zero or false, not the start value; restart() therefore runs setStartValues() after
// clearing.
template <typename T> void clearValue(std::atomic<T>& value) {
    value.store(T{});
}
template <typename T> void clearValue(Guarded<T>& value) {
    value.reset();
}

// Does nothing for scalars, but must exist because the macro in clearObjectValues() expands over
// every property.
template <typename T> void clearObject(std::atomic<T>&) {}
// Takes in every Guarded value, so texts and lists are reset along with object references.
template <typename T> void clearObject(Guarded<T>& value) {
    value.reset();
}

// The first branch that fits wins. A shared_ptr goes in as a bare address, which does not keep its
// object alive, and a list of shared_ptr is reduced to its size.
template <typename T> QVariant toVariant(const T& value) {
    if constexpr (std::is_constructible_v<QVariant, T>)
        return QVariant(value);
    else if constexpr (requires { static_cast<QObject*>(value.data()); })
        return QVariant::fromValue(static_cast<QObject*>(value.data()));
    else if constexpr (requires { value.get(); })
        return QVariant::fromValue(static_cast<void*>(value.get()));
    else
        return QVariant::fromValue(value.size());
}

template <typename T> void addIfPresent(QVariantMap& map, const QString& name, const std::atomic<T>& value) {
    map.insert(name, QVariant::fromValue(value.load()));
}
template <typename T> void addIfPresent(QVariantMap& map, const QString& name, const Guarded<T>& value) {
    if (value.present())
        map.insert(name, toVariant(value.get()));
}

} // namespace

// Both instances live until the process ends, so a pointer taken from getInstall() stays valid;
// "releasing" the dialog copy clears it in place instead of freeing it.
struct GlobeInstances {
    static Globe* main() {
        // The language runs this initialiser once even with several first callers, so none of them
        // sees the instance before its start values are set.
        static Globe* instance = [] {
            auto* globe = new Globe();
            globe->setStartValues();
            return globe;
        }();
        return instance;
    }

    static void restart() {
        // Clearing comes first because setStartValues() assigns only some of the properties; the
        // rest would keep their old values.
        main()->clearAll();
        main()->setStartValues();
        dialogReleased = true;
    }

    static Globe* dialog() {
        // Fast path without the lock. The acquire pairs with the release store below, so a thread
        // that sees the pointer also sees the constructed object.
        Globe* copy = dialogCopy.load(std::memory_order_acquire);
        if (copy && !dialogReleased.load())
            return copy;
        std::lock_guard lock(dialogMutex);
        // Looked at again under the lock, since another thread may have made the copy in the
        // meantime. A new copy gets no start values; it stays at zeros and absents until
        // dialogData() fills it.
        if (!dialogCopy.load())
            dialogCopy.store(new Globe(), std::memory_order_release);
        // The exchange lowers the mark and reports it in one step, so one release leads to one
        // wipe.
        if (dialogReleased.exchange(false))
            dialogCopy.load()->clearAll();
        return dialogCopy.load();
    }

    static inline std::mutex dialogMutex;
    static inline std::atomic<Globe*> dialogCopy{nullptr};
    static inline std::atomic<bool> dialogReleased{false};
};

// The choice is made anew at each call: a pointer kept from before a dialog page opened still
// refers to the main instance.
Globe* Globe::getInstall() {
    if (dialogPageRuns.load(std::memory_order_relaxed))
        return GlobeInstances::dialog();
    return GlobeInstances::main();
}

void Globe::restart() {
    GlobeInstances::restart();
}

void Globe::dialogData() {
    if (!dialogPageRuns)
        return;
    GlobeInstances::dialog()->copyPresentFrom(*GlobeInstances::main());
}

QVariantMap Globe::properties_aps() {
    return GlobeInstances::main()->presentValues();
}

double Globe::getCurrentTime() {
    // A time of 2024-03-05 14:07:09.123 reads 20240305140709123. That is above 2^53, where
    // neighbouring doubles are 4 apart, so it is held as 20240305140709124. The digits are
    // calendar fields, so a difference of two values is not an elapsed time.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")).toDouble();
}

void Globe::showAlertDialog(const QString& title, const QString& message, int kind, AlertCaller caller) {
    QObject* controller = GlobeInstances::main()->viewController.get().data();
    // The cast gives null when the controller is gone or is not a widget, and the alert is then
    // shown with a null parent. Without a registered ErrorAlerts nothing is shown.
    if (ErrorAlerts* alerts = Seam<ErrorAlerts>::get())
        alerts->show(title, message, kind, caller, qobject_cast<QWidget*>(controller));
}

void Globe::releaseDialogGlobe() {
    // This acts on the instance it is called on, while the mark below concerns the dialog copy,
    // whose scalars stay until the next dialog() call.
    clearObjectValues();
    GlobeInstances::dialogReleased = true;
}

// The names are the identifiers turned into text, so renaming a property also changes its key in
// properties_aps().
const QStringList& Globe::propertyNames() {
    static const QStringList names = {
#define TARVO_GLOBE_NAME(kind, name) QStringLiteral(#name),
        TARVO_GLOBE_PROPERTIES(TARVO_GLOBE_NAME)
#undef TARVO_GLOBE_NAME
    };
    return names;
}

void Globe::setStartValues() {
    CENTER_SOCKET_COMPLETE = QStringLiteral("communicationComplete");
    TEXT_FLAG = 1;
    BUTTON_FLAG = 2;
    INPUT_FLAG = 3;
    SPLASH_FLAG = 4;
    SETTING_FLAG = 8;
    HINT_FLAG = 6;
    MESSAGE_FLAG = 9;
    SELECT_FLAG = 5;
    OPTION_FLAG = 14;
    OPTIONVALUE_FALG = 15;
    IMAGE_FLAG = 12;
    FILE_FLAG = 11;
    CURRENT_FILE_DOWNLOAD_COMPLETE = QStringLiteral("fileDownloadComplete");
    ALL_FILE_DOWNLOADED_SPLASH = QStringLiteral("all_file_downloaded_splash");
    PRINT_FLAG = 7;
    SUBXML_FLAG = 20;
    GRID_FLAG = 39;
    GRIDCELLS_FLAG = 42;

    sendGPSTime = 60;
    updateGPSTime = 60;
    checkNetWorkTime = 60;
    // These are texts rather than nulls, so they count as present and are copied and listed from
    // the start.
    gpsLat = QStringLiteral("0");
    gpsLng = QStringLiteral("0");
    gpsSpeed = QStringLiteral("0.00");
    gpsCourse = QStringLiteral("0.00");
    gpsAccuracy = QStringLiteral("0.00");
    gpsAcc = QStringLiteral("0.00");

    isOnLine = true;
    isSendBatchSuccess = true;

    CURRENT_CACHE_COMPLETE = QStringLiteral("current_cache_file_complete");

    const QStringList common = {QStringLiteral("CODABAR"),  QStringLiteral("CODE-39"),
                                QStringLiteral("UPC-A"),    QStringLiteral("UPC-E"),
                                QStringLiteral("EAN-13"),   QStringLiteral("EAN-8"),
                                QStringLiteral("I2/5"),     QStringLiteral("INDUSTRIAL 2OF5"),
                                QStringLiteral("CODE-128"), QStringLiteral("CODE-93")};
    const QStringList tail = {QStringLiteral("DATABAR"), QStringLiteral("EAN-128")};
    // The four empty entries keep both lists in step: indexes 0 to 9 are common, 10 to 13 are
    // blank here and hold the two-dimensional codes in bar3Array, and DATABAR and EAN-128 sit at
    // 14 and 15 in both.
    bar2Array = common + QStringList(4, QStringLiteral("")) + tail;
    bar3Array = common +
                QStringList{QStringLiteral("DATAMATRIX"), QStringLiteral("MAXICODE"),
                            QStringLiteral("PDF417"), QStringLiteral("QR-CODE")} +
                tail;

    appDocumentsPath = DataRoot::documentsPath();
    downLoadPath = DataRoot::documentsFolder(QStringLiteral("Download"));
    // Assigning an empty list makes the property present, unlike one never assigned.
    allRelativeImageAndFile = QStringList();

    MODEL_BATCH = QStringLiteral("batch");
    MODEL_GPS = QStringLiteral("gps");

    mKeyBoardHeightOffSet = 60;
    mDefaultKeyBoardHeight_iphone = 216;
    mDefaultKeyBoardHeight_ipad = 318;

    isControllByGesture = true;
}

void Globe::copyPresentFrom(const Globe& source) {
#define TARVO_GLOBE_COPY(kind, name) copyIfPresent(name, source.name);
    TARVO_GLOBE_PROPERTIES(TARVO_GLOBE_COPY)
#undef TARVO_GLOBE_COPY
}

void Globe::clearObjectValues() {
#define TARVO_GLOBE_CLEAR_OBJECT(kind, name) clearObject(name);
    TARVO_GLOBE_PROPERTIES(TARVO_GLOBE_CLEAR_OBJECT)
#undef TARVO_GLOBE_CLEAR_OBJECT
}

void Globe::clearAll() {
#define TARVO_GLOBE_CLEAR(kind, name) clearValue(name);
    TARVO_GLOBE_PROPERTIES(TARVO_GLOBE_CLEAR)
#undef TARVO_GLOBE_CLEAR
}

// Each value is read under its own lock, so the map is not a snapshot of a single moment when
// other threads are writing.
QVariantMap Globe::presentValues() const {
    QVariantMap values;
#define TARVO_GLOBE_ADD(kind, name) addIfPresent(values, QStringLiteral(#name), name);
    TARVO_GLOBE_PROPERTIES(TARVO_GLOBE_ADD)
#undef TARVO_GLOBE_ADD
    return values;
}

#pragma once

#include "core/GlobeProperties.h"
#include "core/Guarded.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <atomic>
#include <memory>

struct Component;
class File;
enum class AlertCaller : int;
using PageArray = QList<std::shared_ptr<Component>>;

// The process-wide state object. Scalars are atomics, since the batch, network-check, GPS and hint
// threads and reader callbacks read and set flags and counters directly; texts, lists and object
// references are Guarded, so a reader on another thread always gets a whole, live value.
struct Globe {
    using Flag = std::atomic<bool>;
    using Int = std::atomic<int>;
    using Float = std::atomic<float>;
    using Double = std::atomic<double>;
    using Text = Guarded<QString>;
    using List = Guarded<QVariantList>;
    using TextList = Guarded<QStringList>;
    using Dict = Guarded<QVariantMap>;
    using ObjectRef = Guarded<QPointer<QObject>>;
    using ViewRef = Guarded<QPointer<QWidget>>;
    using TimerRef = Guarded<QPointer<QTimer>>;
    using ThreadRef = Guarded<QPointer<QThread>>;
    using EntityRef = Guarded<std::shared_ptr<Component>>;
    using FileRef = Guarded<std::shared_ptr<File>>;
    using PageList = Guarded<PageArray>;

#define TARVO_GLOBE_FIELD(kind, name) kind name{};
    TARVO_GLOBE_PROPERTIES(TARVO_GLOBE_FIELD)
#undef TARVO_GLOBE_FIELD

    Globe(const Globe&) = delete;
    Globe& operator=(const Globe&) = delete;

    // The instance in force: the dialog copy while a dialog page runs, else the main instance.
    static Globe* getInstall();
    // Fills the dialog copy from the main instance; does nothing unless a dialog page runs.
    static void dialogData();
    // Names of present properties of the main instance with their values (scalars as numbers).
    static QVariantMap properties_aps();
    // Both instances back to the values of a new process; their addresses stay. Main thread only,
    // with no other thread using them.
    static void restart();
    // Local time as the decimal number yyyyMMddHHmmssSSS, held as a double.
    static double getCurrentTime();

    // Clears this instance's object-valued properties and lets the next dialogData start from a
    // fresh dialog copy.
    void releaseDialogGlobe();

    // The common error dialog of kinds 0 to 4, always presented by the main page controller.
    void showAlertDialog(const QString& title, const QString& message, int kind, AlertCaller caller);

    // The table of property names, in declaration order.
    static const QStringList& propertyNames();

private:
    friend struct GlobeInstances;
    Globe() = default;
    void setStartValues();
    void copyPresentFrom(const Globe& source);
    void clearObjectValues();
    void clearAll();
    QVariantMap presentValues() const;
};

// The page controller in charge (Globe.viewController) through one of its interfaces; null when
// there is none or it does not have that interface.
template <typename Interface> Interface* controllerInCharge() {
    const QPointer<QObject> controller = Globe::getInstall()->viewController.get();
    return dynamic_cast<Interface*>(controller.data());
}

#include "controls/AccessibilityOnDemand.h"

#include <QAccessibleObject>
#include <QSet>

namespace {

// What a widget is while nobody asks: a valid description with no role, text or children.
class BareDescription : public QAccessibleObject {
public:
    explicit BareDescription(QObject* object) : QAccessibleObject(object) { bare().insert(this); }
    ~BareDescription() override { bare().remove(this); }

    static QSet<BareDescription*>& bare() {
        static QSet<BareDescription*> descriptions;
        return descriptions;
    }

    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override { return {}; }
};

} // namespace

void AccessibilityOnDemand::install() {
    static AccessibilityOnDemand observer;
    QAccessible::installActivationObserver(&observer);
    // The factory installed last is asked first.
    QAccessible::installFactory(&AccessibilityOnDemand::describe);
}

QAccessibleInterface* AccessibilityOnDemand::describe(const QString&, QObject* object) {
    if (QAccessible::isActive() || !object->isWidgetType())
        return nullptr;
    return new BareDescription(object);
}

void AccessibilityOnDemand::accessibilityActiveChanged(bool active) {
    if (!active)
        return;
    // The cache deletes a description it drops, which takes it off the set.
    const QSet<BareDescription*> bare = BareDescription::bare();
    for (BareDescription* description : bare)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(description));
}

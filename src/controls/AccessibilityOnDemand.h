#pragma once

#include <QAccessible>

// Qt describes every widget that shows, hides, takes the focus or changes its text to the
// accessibility layer, and builds and keeps a full description of it for that, even when no
// assistive technology listens: on a page of thousands of controls that is a large share of the
// build and of the teardown. Installed once after the application is made, this answers before Qt's
// own description factory with a bare description while no assistive technology is active; when
// one becomes active, the bare descriptions are dropped and Qt describes every widget in full again.
class AccessibilityOnDemand : public QAccessible::ActivationObserver {
public:
    static void install();

    void accessibilityActiveChanged(bool active) override;

private:
    static QAccessibleInterface* describe(const QString& className, QObject* object);
};

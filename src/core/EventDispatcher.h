#pragma once

#include <QByteArray>
#include <QtGlobal>

// Qt's glib event dispatcher makes a system call to wake itself on every posted event, and building
// a page posts several for each control; the plain Unix dispatcher wakes once per loop turn. Called
// before the application object is made; an explicit QT_NO_GLIB wins.
inline void choosePlainEventDispatcher() {
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

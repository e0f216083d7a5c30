#pragma once

#include <QRectF>
#include <QWidget>

// The screen as the page sees it: the main window (Globe.window) stands for the phone's screen;
// without one, the primary screen does.
class MainScreen {
public:
    MainScreen() = delete;

    static QRectF bounds();
    // The screen without the status bar at its top.
    static QRectF applicationFrame();
    // The window that pop-ups, toasts and alerts are shown over; nothing when there is none.
    static QWidget* keyWindow();
};

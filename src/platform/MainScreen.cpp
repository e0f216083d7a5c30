/*
 * Answers size questions from the main window, then the active window, then the primary screen,
 * and gives an empty rectangle without any of them.
 */
#include "platform/MainScreen.h"

#include "core/Globe.h"

#include <QApplication>
#include <QScreen>

QWidget* MainScreen::keyWindow() {
    if (QWidget* window = Globe::getInstall()->window.get())
        return window;
    return QApplication::activeWindow();
}

QRectF MainScreen::bounds() {
    if (const QWidget* window = keyWindow())
        return QRectF(QPointF(0, 0), window->size());
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(QPointF(0, 0), screen->size()) : QRectF();
}

QRectF MainScreen::applicationFrame() {
    const QRectF screen = bounds();
    const qreal statusBar = Globe::getInstall()->systemStatusBarHight;
    // Moves the top edge alone: 400 by 800 with a bar of 20 becomes 780 high, starting at y 20.
    return screen.adjusted(0, statusBar, 0, 0);
}

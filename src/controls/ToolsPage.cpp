#include "controls/BaseNavigationController.h"
#include "core/Globe.h"
#include "core/MainThread.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/FileEntity.h"
#include "platform/OnScreenKeyboard.h"
#include "platform/ProgressOverlay.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {

constexpr int toastDelayMilliseconds = 1500;
constexpr int toastShownMilliseconds = 2000;
constexpr int toastAboveKeyboard = 50;

bool isSwitchedOff(const QString& key) {
    return RWFile::getInstance()->readSiglePropertiesFromFile(key).toString() == QLatin1String("#invalid");
}

// The window on top: the active one, else the main window. Qt keeps its top-level widgets in no
// order, so the last visible one of them may be any window.
QWidget* lastWindow() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* main = Globe::getInstall()->window.get();
    return main && main->isVisible() ? main : nullptr;
}

QLabel* toastLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = QApplication::font();
    font.setPointSize(15);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->setFixedSize(label->fontMetrics().horizontalAdvance(text), 20);
    return label;
}

// How far below the window's middle the toast stands: a third of the window's height, or above the
// on-screen keyboard while it shows, as the page's toast does.
int toastYOffset(const QWidget* window) {
    const OnScreenKeyboard& keyboard = OnScreenKeyboard::instance();
    if (keyboard.window() != window || !keyboard.isShown())
        return window->height() / 3;
    return keyboard.frame().top() - toastAboveKeyboard - window->height() / 2;
}

void showToastNow(const QString& text) {
    QWidget* window = lastWindow();
    if (!window)
        return;
    ProgressOverlay* overlay = ProgressOverlay::showHUDAddedTo(window, true);
    // It tells without holding the operator up: touches go through it to the page.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setCustomView(toastLabel(text));
    overlay->setYOffset(toastYOffset(window));
    overlay->setRemoveFromSuperViewOnHide(true);
    overlay->hideAfterDelay(true, toastShownMilliseconds);
}

} // namespace

QWidget* Tools::getCurrentVC() {
    QWidget* window = QApplication::activeWindow();
    if (!window)
        window = Globe::getInstall()->window.get();
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    return getCurrentVCFrom(mainWindow ? mainWindow->centralWidget() : window);
}

QWidget* Tools::getCurrentVCFrom(QWidget* controller) {
    if (auto* navigation = qobject_cast<BaseNavigationController*>(controller))
        return getCurrentVCFrom(navigation->visibleViewController());
    return controller;
}

bool Tools::showSetting() {
    return !isSwitchedOff(QStringLiteral("Error_F1_key"));
}

bool Tools::showSettingClose() {
    return !isSwitchedOff(QStringLiteral("F2URLSetting"));
}

bool Tools::isFileNeedToDownload(const FileEntity& file) {
    switch (file.cache) {
    case 2:
        return true;
    case 1:
        return !RWFile::getInstance()->localFileExist(file.fileName);
    default:
        return false;
    }
}

void Tools::showTextToast(const QString& text) {
    runOnMain([text] { QTimer::singleShot(toastDelayMilliseconds, qApp, [text] { showToastNow(text); }); });
}

#pragma once

#include <QSize>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

// The buttons of the camera reader panels (the page's strip and the identifiers screen's panel):
// light buttons over the camera picture in the panel's lower corners, from 44 points above its bottom
// down to it, so that a finger hits them.
namespace ReaderPanelButtons {

constexpr int width = 60;
constexpr int height = 44;
constexpr int fromBottom = 44;
constexpr int fontSize = 12;

QPushButton* add(QWidget* panel, const QString& title, int x);
// The torch button, titled "ON": a tap while it reads "ON" calls switchOn and a tap while it reads
// "OFF" calls switchOff, each given the button to retitle.
QPushButton* addTorch(QWidget* panel, int x, std::function<void(QPushButton*)> switchOn,
                      std::function<void(QPushButton*)> switchOff);
// After the panel had oldSize: its buttons stand at its new bottom, each as far from the nearer side
// edge as before.
void followPanel(QWidget* panel, const QSize& oldSize);

} // namespace ReaderPanelButtons

#pragma once

#include <QString>

class QWidget;

// The two screens that find one tag by its signal: the TEC reader's and the SP1 sled's. Each is
// pushed above the page controller with the EPC of the tag.
namespace TagFinderScreens {

void pushExpSmpViewController(QWidget* pageController, const QString& epc);
void pushLocateTagViewController(QWidget* pageController, const QString& epc);

} // namespace TagFinderScreens

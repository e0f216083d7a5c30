#include "colorcode/ColorCodeViewController.h"

#include "controls/BaseNavigationController.h"
#include "core/Logging.h"
#include "core/Tools.h"

#include <QPushButton>
#include <QVBoxLayout>

ColorCodeViewController::ColorCodeViewController(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ColorCodeViewController"));
    auto* layout = new QVBoxLayout(this);
    auto* back = new QPushButton(Tools::getLocalizedString(QStringLiteral("close")), this);
    layout->addStretch();
    layout->addWidget(back);
    connect(back, &QPushButton::clicked, this, &ColorCodeViewController::goBack);
    qCInfo(lcColorCode) << "the colour code camera is not joined to its screen yet";
}

void ColorCodeViewController::goBack() {
    if (auto* navigation = qobject_cast<BaseNavigationController*>(parentWidget()))
        navigation->popViewControllerAnimated(false);
}

/*
 * Builds a map page inside a pop-up that it creates itself. The constructor puts the page into the
 * pop-up's content view, which owns it from then on, and refreshCenter adds the map once a
 * position is known. Leaving by the back button clears a flag shared through Globe and dismisses
 * the pop-up.
 */
#include "controls/TarvoMap.h"

#include "controls/PopUpView.h"
#include "core/Globe.h"
#include "core/Tools.h"
#include "platform/MainScreen.h"
#include "platform/MapPanelView.h"

#include <QPushButton>

TarvoMap::TarvoMap(const QRectF&) {
    const Globe* globe = Globe::getInstall();
    const QRectF screen = MainScreen::applicationFrame();
    popview = new PopUpView(screen, MainScreen::keyWindow());
    popview->setGeometry(screen.toRect());
    popview->setBackground(Qt::darkGray);
    setParent(popview->contentView());
    setGeometry(0, 0, globe->screenWidth, globe->screenHight);
    auto* backButton =
        new QPushButton(Tools::getLocalizedString(QStringLiteral("back_button_content")), this);
    backButton->setGeometry(0, 0, 80, 40);
    connect(backButton, &QPushButton::clicked, this, &TarvoMap::back);
}

void TarvoMap::refreshCenter(const Coordinate& coordinate, const QVariantMap& placemark) {
    const Globe* globe = Globe::getInstall();
    packageMapView = new MapPanelView(coordinate.latitude, coordinate.longitude, zoom, this);
    // The top 40 points stay free for the back button, so on a screen 800 high the map is 760
    // high.
    packageMapView->setGeometry(0, 40, globe->screenWidth, globe->screenHight - 40);
    packageMapView->setMyLocationEnabled(true);
    packageMapView->setMarker({coordinate.latitude, coordinate.longitude,
                               placemark.value(QStringLiteral("Name")).toString(),
                               placemark.value(QStringLiteral("Street")).toString()});
    // A child added to a page already on screen stays hidden until it is shown.
    packageMapView->show();
}

void TarvoMap::back() {
    Globe::getInstall()->isMapOpened = false;
    if (popview)
        popview->dismiss();
}

// ViewController: outside applications and the map page.
#include "pagerunner/ViewController.h"

#include "controls/PopUpView.h"
#include "controls/TarvoMap.h"
#include "core/Globe.h"
#include "core/Logging.h"
#include "pagelink/ButtonEntity.h"
#include "pagerunner/OutsideApplication.h"
#include "platform/ReverseGeocoder.h"
#include "platform/UrlOpener.h"

#include <QApplication>

// Turns the button's URL into a target, asks whether its scheme can be opened, and only then
// builds the real URL from both. A URL without a known target, or a scheme nothing handles, ends
// quietly; an unusable argument or a failed opening is logged.
void ViewController::startApplication(const std::shared_ptr<ButtonEntity>& entity) {
    if (!entity || entity->url.isEmpty())
        return;
    const std::optional<OutsideApplication::Target> target = OutsideApplication::targetOf(entity->url);
    UrlOpener& opener = UrlOpener::instance();
    if (!target || !opener.canOpen(target->scheme))
        return;
    const std::optional<QUrl> url = OutsideApplication::urlFor(*target, entity->url);
    if (!url) {
        qCInfo(lcPageRunner) << "an outside application's URL without a usable argument:" << entity->url;
        return;
    }
    if (!opener.open(*url))
        qCWarning(lcPageRunner) << "no program opened" << url->toString(QUrl::FullyEncoded);
}

// The map page opens once the place is named; the guard holds during the look-up.
void ViewController::openMap(const std::shared_ptr<ButtonEntity>& entity) {
    if (!entity || Globe::getInstall()->isMapOpened || entity->url.isEmpty())
        return;
    const QStringList parts = entity->url.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return;
    // Set only after the checks above, since their early returns would leave it standing with no
    // look-up to clear it.
    Globe::getInstall()->isMapOpened = true;
    // "12.5:41.9" gives latitude 12.5 and longitude 41.9; further parts are ignored, and a part
    // that is no number reads as 0.
    const TarvoMap::Coordinate position{parts.at(0).toDouble(), parts.at(1).toDouble()};
    // The application is the context and only the position is captured, so the answer does not
    // depend on this controller still existing.
    ReverseGeocoder::instance().reverseGeocodeLocation(
        position.latitude, position.longitude, qApp,
        [position](const std::optional<ReverseGeocoder::Placemark>& place) {
            if (!place) {
                // Cleared so that the next press can try again; after a found place it stays set
                // here.
                Globe::getInstall()->isMapOpened = false;
                qCInfo(lcPageRunner) << "the map page stays closed: no place found";
                return;
            }
            auto* map = new TarvoMap;
            map->location = position;
            map->refreshCenter(
                position, {{QStringLiteral("Name"), place->name}, {QStringLiteral("Street"), place->street}});
            map->popview->show();
        });
}

/*
 * Borrows the sled's RFID reader for locating and gives it back afterwards. One function reads the
 * current settings, keeps the first copy in the caller's record and writes its own values over the
 * rest; the other reads again and lays the kept values on top. Both change a freshly read copy, so
 * the fields they don't touch go back as they were read.
 */
#include "devices/LocateReaderSettings.h"

#include "core/Logging.h"
#include "devices/LocateConstants.h"

namespace LocateReaderSettings {

std::shared_ptr<SledRfidReader> applyLocateSettings(const std::shared_ptr<SledRfidReader>& reader, int power,
                                                    int sessionFlag, LocateOriginParams& origin) {
    if (!reader)
        return nullptr;
    SledRead<SledRfidSettings> settings = reader->getSettings();
    if (settings.error) {
        qCWarning(lcDevices) << "SP1 sled:" << settings.error->description;
        return nullptr;
    }
    // Filled once: on a second call the sled may already hold the values written below, and
    // keeping those would lose the original ones.
    if (!origin.rfid)
        origin.rfid = settings.value;
    settings.value.polarization = Constant::polarizationValue;
    settings.value.powerLevelRead = power;
    settings.value.sessionFlag = sessionFlag;
    reader->setSettings(settings.value);
    return reader;
}

void restore(SledScanner& scanner, const LocateOriginParams& origin) {
    std::optional<SledRead<SledRfidSettings>> settings;
    if (std::shared_ptr<SledRfidReader> reader = scanner.rfidReader()) {
        settings = reader->getSettings();
        if (!settings->error && origin.rfid) {
            settings->value.polarization = origin.rfid->polarization;
            settings->value.sessionFlag = origin.rfid->sessionFlag;
            settings->value.powerLevelRead = origin.rfid->powerLevelRead;
        }
    }
    SledRead<SledParameters> parameters = scanner.getParameters();
    // Having no reader does not count as a failed read, so the buzzer can still be put back then.
    const bool readsFine = !parameters.error && !(settings && settings->error);
    if (readsFine && origin.buzzer)
        parameters.value.buzzer = *origin.buzzer;
    if (!parameters.error)
        scanner.setParameters(parameters.value);
    if (settings && !settings->error)
        if (std::shared_ptr<SledRfidReader> reader = scanner.rfidReader())
            reader->setSettings(settings->value);
}

} // namespace LocateReaderSettings

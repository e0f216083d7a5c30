#pragma once

#include <QString>
#include <QStringList>

// What start-up asks of the reader services and GPS; the reader and GPS services fill these in.
namespace StartupDevices {

// The SP1 sled: connect an attached sled or start accepting newly attached ones.
void connectSP1Sled();
// The generic BLE scanner: scan for the saved scanner and connect it when it is seen.
void automaticBluetoothConnection();
// The TEC reader library for a model name ("UF-2200" or "UF-3000").
void openTecReader(const QString& model);
// The paired Bluetooth devices as the TEC reader suite lists them.
QStringList tecBluetoothList();
void connectTecReader(const QString& serialNumber);
// Forgets the linked reader.
void clearTecDeviceInfo();
// Starts the GPS timers that take and send positions.
void startSendGpsTimer();

} // namespace StartupDevices

#pragma once

// The TEC UF reader service's link state as the reader screens read it.
namespace TecReaderLink {

bool claimed();
void disconnectDevice();

} // namespace TecReaderLink

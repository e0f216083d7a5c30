/*
 * Defines one Qt logging category per area; the shared "tarvo." prefix lets a filter rule such as
 * "tarvo.*" address them all at once.
 */
#include "core/Logging.h"

Q_LOGGING_CATEGORY(lcCore, "tarvo.core")
Q_LOGGING_CATEGORY(lcPageLink, "tarvo.pagelink")
Q_LOGGING_CATEGORY(lcControls, "tarvo.controls")
Q_LOGGING_CATEGORY(lcPageRunner, "tarvo.pagerunner")
Q_LOGGING_CATEGORY(lcScript, "tarvo.script")
Q_LOGGING_CATEGORY(lcDevices, "tarvo.devices")
Q_LOGGING_CATEGORY(lcInput, "tarvo.input")
Q_LOGGING_CATEGORY(lcColorCode, "tarvo.colorcode")
Q_LOGGING_CATEGORY(lcSettings, "tarvo.settings")
Q_LOGGING_CATEGORY(lcPlatform, "tarvo.platform")

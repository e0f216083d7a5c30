#include "platform/ReaderConsole.h"

// One row per simulated reader family.
QList<ReaderConsoleFamily> readerConsoleFamilies() {
    return {
        sledConsoleFamily(),
        bleConsoleFamily(),
        cordlessConsoleFamily(),
        tecConsoleFamily(),
    };
}

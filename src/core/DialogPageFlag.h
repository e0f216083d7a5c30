#pragma once

#include <atomic>

// Set while a dialog page runs, when Globe::getInstall() answers the dialog page's Globe. The script
// runner owns it as JSExecute::dialogBOOL; it lives here so that Globe reads it without going up.
inline std::atomic<bool> dialogPageRuns{false};

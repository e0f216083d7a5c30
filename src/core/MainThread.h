#pragma once

#include <functional>

// Queues fn to the GUI thread's event loop and returns at once.
void runOnMain(std::function<void()> fn);

// Runs fn on the GUI thread and waits for it; a call made on the GUI thread runs fn directly,
// since waiting for our own event loop would never end.
void runOnMainAndWait(const std::function<void()>& fn);

bool isMainThread();

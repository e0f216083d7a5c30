#pragma once

// The device's vibration: Linux has none, so a vibration is a log line.
class Vibration {
public:
    static void vibrate();
    static void stop();
};

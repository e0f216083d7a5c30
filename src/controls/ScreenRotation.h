#pragma once

// Interface orientation masks, one bit per orientation the interface may take.
namespace InterfaceOrientationMask {
constexpr int portrait = 1 << 1;
constexpr int portraitUpsideDown = 1 << 2;
constexpr int landscapeRight = 1 << 3;
constexpr int landscapeLeft = 1 << 4;
constexpr int allButUpsideDown = portrait | landscapeLeft | landscapeRight;
} // namespace InterfaceOrientationMask

// What a screen answers about rotation. A screen that does not implement it rotates freely to
// every orientation but upside-down.
class ScreenRotation {
public:
    virtual ~ScreenRotation() = default;
    virtual bool shouldAutorotate() const = 0;
    virtual int supportedInterfaceOrientations() const = 0;
};

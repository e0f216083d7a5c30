#pragma once

#include <memory>

struct HintEntity;

// What the page controller that opened the colour code screen takes back from it.
class ColorCodeViewControllerDelegate {
public:
    virtual ~ColorCodeViewControllerDelegate() = default;
    // The confirmed identifiers, joined with ",", as the barcode of a scan notice.
    virtual void sendValueAndPlayZbarNoticeVoice(const std::shared_ptr<HintEntity>& hint) = 0;
};

#pragma once

#include <QString>

#include <optional>

// What the server link reads from the page controller in charge (Globe.viewController). The page
// controllers implement it; the link finds it on the controller object.
class PageRunnerLink {
public:
    virtual ~PageRunnerLink() = default;

    // The `upload` field of the ButtonEntity of uploadBtn, the button whose commit is being sent;
    // nothing when no button is stored.
    virtual std::optional<int> uploadBtnUpload() const = 0;
    // The `param` of the InputEntity of the focused input (Globe.currentInput); nothing when no
    // input has the focus.
    virtual std::optional<QString> currentInputParam() const = 0;

    // The link of the page controller in charge; nothing when there is none.
    static const PageRunnerLink* inCharge();
};

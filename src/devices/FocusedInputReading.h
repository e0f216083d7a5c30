#pragma once

// What a reader linked at start asks of the page controller in charge: the focused input's reading
// starts at once, not only once the focus moves (the page controller in pagerunner/ answers it).
class FocusedInputReading {
public:
    virtual ~FocusedInputReading() = default;
    virtual void startReadingForFocusedInput() = 0;
};

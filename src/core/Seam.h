#pragma once

// A call that must go up the folders of src/: the lower folder declares the interface, a higher one
// implements it, and app/ installs the implementation at start-up (installSeams, which the test
// programs call too). Before that a call through the seam is skipped, as with nothing above running.
template <typename Interface> class Seam {
public:
    static void install(Interface* implementation) { implementation_ = implementation; }
    static Interface* get() { return implementation_; }

private:
    static inline Interface* implementation_ = nullptr;
};

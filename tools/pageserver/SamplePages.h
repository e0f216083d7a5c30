#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Pages served when the pages folder has no file of the asked name, so that the terminal can be
// tried without fixtures: "index", a goods receipt form with a header bar, labelled inputs (the
// name also takes reader barcodes), a choice of grade and a commit button, "next", the page the
// button asks for, with a way back, a number input and a masked two-row input to try the on-screen
// keyboard, "receipt", which prints to the page server's printer, "scan", which reads codes with
// the camera, "more", a menu of a dialog page ("dialog"), a page with a sub-page pop-up
// ("subpages"), a select list ("select"), a grid of inputs ("grid"), swipe-keyed buttons ("swipe")
// and "photo", which uploads a camera photo and a chosen picture with a calendar date; "offline"
// stores "batchmenu" (the offline start page) and "order" (a form whose commit is stored offline)
// on the terminal, and "saved" answers that commit. The places are page
// grid places of the page body on a grid of layout 1: a column from 1 and a half row from 1, as the page
// stream counts them; tests find the controls by them.
class SamplePages {
public:
    struct Place {
        int column;
        int row;
        int width; // in cells
    };

    static constexpr Place nameInput{2, 4, 17};
    static constexpr Place quantityInput{2, 9, 8};
    static constexpr Place gradeChoice{2, 14, 8}; // the first of two radio buttons, a row apart
    static constexpr Place okButton{2, 19, 17};   // two rows high
    static constexpr Place backButton{2, 8, 17};
    static constexpr Place printButton{2, 13, 17}; // of "next", asks for "receipt"
    static constexpr Place scanButton{2, 18, 17};  // of "next", asks for "scan"
    static constexpr Place countInput{2, 25, 8};   // of "next", digits: the number pad
    static constexpr Place pinInput{2, 30, 12};    // of "next", two rows, masked
    static constexpr Place moreButton{2, 35, 17};  // of "next", asks for "more"
    static constexpr Place photoInput{2, 4, 12};   // of "photo": the camera
    static constexpr Place noteInput{2, 9, 12};    // of "photo": a chosen picture
    static constexpr Place dayInput{2, 14, 8};     // of "photo": the calendar
    // Of "scan", "colour" and "photo": back to the page that opened them.
    static constexpr Place lowBackButton{2, 24, 17};
    static constexpr int printerPort = 9101; // where "receipt" prints

    static constexpr Place offlineButton{2, 24, 17};   // of "index", asks for "offline"
    static constexpr Place storePagesButton{2, 9, 17}; // of "offline": caches "batchmenu" and "order"
    static constexpr Place orderButton{2, 14, 17};     // of "offline" and "batchmenu"

    static constexpr const char* pageColour = "#ECEFF1";
    static constexpr const char* headerColour = "#1565C0";     // of "index"
    static constexpr const char* doneHeaderColour = "#2E7D32"; // of "next"
    static constexpr const char* okColour = "#2E7D32";
    static constexpr const char* backColour = "#546E7A";

    // "colour": its first input opens the colour code screen; the button below it opens it again.
    static constexpr Place colourInput{2, 4, 17};
    static constexpr Place colourReadButton{2, 9, 17};
    static constexpr Place colourButton{2, 14, 17}; // of "scan", asks for "colour"

    static std::optional<QByteArray> page(const QString& name);
};

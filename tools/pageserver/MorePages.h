#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The sample pages of the "more" menu: "dialog", a dialog page over the menu whose OK commits into
// a second dialog page ("dialog2") and whose Done closes it with a normal page; "subpages", whose
// Details button opens the sub-page DETAIL filled from the page's inputs; "select", a list of 10
// items, 4 a page, with its page counter and how to send a choice, asking for "picked"; "grid", a
// grid of nested inputs; "swipe" and "swipe2", whose buttons a swipe from anywhere on the page
// presses, also one from their input. Every page has a way back to "more". Places are page grid
// places as in SamplePages (a column from 1, a half row from 1); the dialog's are inside its box.
class MorePages {
public:
    struct Place {
        int column;
        int row;
        int width; // in cells
    };

    static constexpr Place dialogButton{2, 4, 17};
    static constexpr Place subPagesButton{2, 9, 17};
    static constexpr Place selectButton{2, 14, 17};
    static constexpr Place gridButton{2, 19, 17};
    static constexpr Place swipeButton{2, 24, 17};
    static constexpr Place photoButton{2, 29, 17}; // asks for the sample page "photo"
    static constexpr int dialogWidth = 16;         // cells
    static constexpr int dialogHeight = 8;         // rows
    static constexpr Place dialogInput{2, 5, 12};
    static constexpr Place dialogOk{2, 10, 6};
    static constexpr Place dialogClose{9, 10, 6};
    static constexpr Place quantityInput{2, 4, 8};
    static constexpr Place referenceInput{2, 8, 8};
    static constexpr Place detailsButton{2, 12, 17};
    static constexpr Place subPagesSend{2, 17, 17};
    static constexpr Place subPagesBack{2, 22, 17}; // back to "more"
    static constexpr Place detailClose{2, 11, 6};   // inside the sub-page, 8 rows high
    static constexpr Place selectList{1, 4, 0};     // the whole width, 4 rows
    static constexpr int selectOptions = 10;
    static constexpr int selectPerPage = 4;
    static constexpr Place selectBack{2, 26, 17}; // back to "more"
    static constexpr Place gridPlace{2, 4, 18};   // 3 x 3 cells of 6 columns by 2 rows
    static constexpr Place gridSend{2, 20, 17};
    static constexpr Place swipeInput{2, 18, 17};

    // Asks for the sample page "download".
    static constexpr Place downloadButton{2, 34, 17};
    // A kind-37 button that finds the tag 3034ABCD with the linked reader.
    static constexpr Place findTagButton{2, 44, 17};

    static std::optional<QByteArray> page(const QString& name);
};

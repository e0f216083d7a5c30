#pragma once

#include <QList>
#include <QString>

// The count rules of a page's check box groups: consecutive boxes of one param form a group, whose
// numeric min and max bound how many of its counted boxes may be selected.
class CheckBoxCounts {
public:
    struct Box {
        QString param;
        QString min;
        QString max;
        bool selected = false;
    };
    struct Result {
        bool passed = true;
        // The last box of the failing group, and the message key of the failure.
        int lastBoxOfGroup = -1;
        QString messageKey;
    };

    static Result check(const QList<Box>& boxes);

private:
    // Whether the group (boxes from..to-1) ends the check; fills result on a failure.
    static bool groupDecides(const QList<Box>& boxes, int from, int to, Result& result);
};

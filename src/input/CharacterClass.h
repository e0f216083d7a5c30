#pragma once

#include <QString>
#include <QStringView>

class CharacterSet;

// Which characters an input's text may hold, read from its format byte. A byte without bit 0x80 is
// a class code (1 to 6, 8 and 11; 7 is a camera input that takes any text; every other code
// refuses every text); with bit 0x80 the low four bits combine digits (0x01), letters and ASCII
// symbols (0x02), Japanese (0x04) and half-width (0x08), and 0x80 alone is a camera input too.
class CharacterClass {
public:
    struct Result {
        bool passed = true;
        // The key of the message the check leaves as the page's last message; empty when the
        // check leaves that message as it was.
        QString messageKey;
    };

    static CharacterClass forFormat(int format);

    Result check(QStringView text) const;

private:
    enum class Kind { Set, PassAll, RefuseAll, Camera };

    CharacterClass(Kind kind, const CharacterSet* set = nullptr, QString messageKey = {},
                   bool digitsFirst = false);
    static CharacterClass forCode(int code);
    static CharacterClass forBits(int bits);

    Kind kind_;
    const CharacterSet* set_;
    QString messageKey_;
    // Classes without digits that refuse a text made only of digit characters before matching;
    // this is what refuses a text of spaces alone in those classes.
    bool digitsFirst_;
};

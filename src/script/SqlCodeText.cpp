/*
 * Maps an SQLite result code to a fixed English text and logs each lookup on the script channel.
 * Codes 0 to 26 index a table directly, 100 and 101 are matched one by one, and all other numbers
 * share one fallback text.
 */
#include "script/SqlCodeText.h"

#include "core/Logging.h"

#include <array>

namespace {

// Result codes 0 to 26.
constexpr std::array<const char*, 27> kPrimaryTexts = {
    "Successful result",
    "SQL error or missing database",
    "Internal logic error in SQLite",
    "Access permission denied",
    "Callback routine requested an abort",
    "The database file is locked",
    "A table in the database is locked",
    "A malloc() failed",
    "Attempt to write a readonly database",
    "Operation terminated by sqlite3_interrupt()",
    "Some kind of disk I/O error occurred",
    "The database disk image is malformed",
    "Unknown opcode in sqlite3_file_control()",
    "Insertion failed because database is full",
    "Unable to open the database file",
    "Database lock protocol error",
    "Database is empty",
    "The database schema changed",
    "String or BLOB exceeds size limit",
    "Abort due to constraint violation",
    "Data type mismatch",
    "Library used incorrectly",
    "Uses OS features not supported on host",
    "Authorization denied",
    "Auxiliary database format error",
    "2nd parameter to sqlite3_bind out of range",
    "File opened that is not a database file",
};

// The position in the table is the code itself, so an entry added or removed in the middle would
// shift every later text. Code 5 gives "The database file is locked", while -1, 27 and the
// extended code 261 (5 + 256) all end at the fallback.
const char* textOf(int code) {
    if (code >= 0 && code < static_cast<int>(kPrimaryTexts.size()))
        return kPrimaryTexts[static_cast<std::size_t>(code)];
    if (code == 100)
        return "sqlite3_step() has another row ready";
    if (code == 101)
        return "sqlite3_step() has finished executing";
    return "An unknown error";
}

} // namespace

QString SqlCodeText::of(int code) {
    const QString text = QString::fromLatin1(textOf(code));
    qCInfo(lcScript) << "SQLite result" << code << text;
    return text;
}

#pragma once

#include <QString>

#include <optional>

// The names of stored pages in the batch folder: the file a cache request's answer goes to, and the
// file a "file://" address reads. Pure functions of their text.
namespace StoredPageNames {

inline const QString extension = QStringLiteral(".zqk");
inline const QString batchMenuName = QStringLiteral("BATCHMENU.ZQK");

// The file name of an address being cached: its last "/"-separated part up to the first ".",
// then ".zqk" (menu/batchmenu.asp?x=1 gives batchmenu.zqk, an address ending in "/" gives ".zqk").
QString cacheFileName(const QString& address);
// The path a "file://" address names inside the batch folder: the text after the first "//" up to
// the next "//", cut before its first ".", then ".zqk" (file://shop/order.htm gives
// shop/order.zqk). None when it would leave the folder (an empty part, "..", a leading "/", "\" or NUL).
std::optional<QString> pageOfAddress(const QString& url);
// The file of the page named to show when the server cannot be reached (file://menu, menu.ZQK): the
// part after "://" when there is exactly one, with ".zqk" added unless it ends in ".ZQK" in any case.
// None when it would leave the batch folder.
std::optional<QString> offlinePageOf(const QString& name);
// Whether a name relative to a folder stays inside it: plain parts joined by "/".
bool staysInside(const QString& relative);

} // namespace StoredPageNames

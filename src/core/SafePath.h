#pragma once

#include <QString>

#include <optional>

// Builds paths from names that come from the server, a script or a file, so that they can never
// leave the folder they are meant for.
class SafePath {
public:
    // folder/name when name is one plain path component (no "/", "\\", "..", "." or NUL, not
    // empty); nothing otherwise, with a log line.
    static std::optional<QString> fileIn(const QString& folder, const QString& name);
    static bool isPlainName(const QString& name);
    // True when the path, once cleaned, lies inside the folder.
    static bool isInside(const QString& folder, const QString& path);
};

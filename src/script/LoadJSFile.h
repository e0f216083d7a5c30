#pragma once

#include "core/ProcessInstance.h"

#include <QString>

#include <optional>

// Reads page script files.
class LoadJSFile {
public:
    static LoadJSFile* getInstance();

    // The script text, NUL characters removed; an empty path reads the bundle's "input.js".
    // Nothing when the file cannot be read.
    std::optional<QString> loadJSFileWithFileName(const QString& path) const;
    // The file name a script setting names: its last path component. Nothing for an empty, "."
    // or ".." last component, or a name holding NUL.
    static std::optional<QString> scriptFileName(const QString& name);

private:
    friend class ProcessInstance<LoadJSFile>;
    LoadJSFile() = default;
};

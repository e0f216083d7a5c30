#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Pages served when the pages folder has no file of the asked name, so that the terminal can be
// tried without fixtures: "index", a start page with a text, an input and a commit button, and
// "next", the page the button asks for.
class SamplePages {
public:
    static std::optional<QByteArray> page(const QString& name);
};

#pragma once

#include <QByteArray>
#include <QVariantMap>

#include <optional>

// Converts property-list files (XML or binary) to and from Qt values at the file edge.
class PlistCodec {
public:
    // The top-level dictionary of a property list, or nothing when the bytes are not one.
    static std::optional<QVariantMap> readDictionary(const QByteArray& bytes);
    // The dictionary in the XML property-list form.
    static QByteArray writeXml(const QVariantMap& dictionary);
};

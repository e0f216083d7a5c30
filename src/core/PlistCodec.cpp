/*
 * Converts between libplist node trees and Qt variants: toVariant() and toMap() recurse one way,
 * toNode() the other. Both public methods hold the root of the tree in a PlistPtr, and freeing the
 * root frees the nodes below it. Child nodes met on the way are therefore borrowed and must not be
 * freed, while the strings and data the library hands out are copies that this code frees.
 */
#include "core/PlistCodec.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Takes over a buffer the library allocated: copies it into a QString, then frees it. A null
// pointer gives a null string.
QString takeString(char* text) {
    QString value = QString::fromUtf8(text);
    std::free(text);
    return value;
}

QVariant toVariant(plist_t node);

QVariantMap toMap(plist_t dict) {
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        // Past the last entry the key stays null, which ends the loop. The key is ours to free,
        // which takeString() does; the value still belongs to the dictionary.
        plist_dict_next_item(dict, iter, &key, &value);
        if (!key)
            break;
        map.insert(takeString(key), toVariant(value));
    }
    std::free(iter);
    return map;
}

QVariant toVariant(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        return takeString(text);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // A value above the qint64 range turns negative here, and the cast in toNode() restores
        // the same 64 bits: 2^64-1 is held as -1 and goes back as 2^64-1.
        return static_cast<qint64>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_DATA: {
        char* data = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &data, &length);
        QByteArray bytes(data, static_cast<qsizetype>(length));
        std::free(data);
        return bytes;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i)
            list.append(toVariant(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_DICT:
        return toMap(node);
    // Kinds without a case, such as dates, give an invalid variant; toMap() still keeps their key.
    default:
        return {};
    }
}

plist_t toNode(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        // Appending hands the new child over to the array, as setting an item does for the
        // dictionary below, so a child needs no free of its own.
        for (const QVariant& item : value.toList())
            plist_array_append_item(array, toNode(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), toNode(it.value()));
        return dict;
    }
    default:
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

} // namespace

std::optional<QVariantMap> PlistCodec::readDictionary(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return std::nullopt;
    plist_t parsed = nullptr;
    // A failed parse leaves parsed null. The check below turns that into no result, as it does for
    // an array or a single value at the top.
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &parsed);
    const PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;
    return toMap(root.get());
}

QByteArray PlistCodec::writeXml(const QVariantMap& dictionary) {
    const PlistPtr root(toNode(dictionary));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    QByteArray bytes(xml, static_cast<qsizetype>(length));
    // The text is the library's allocation and goes back through the library's own function, once
    // bytes holds a copy.
    plist_to_xml_free(xml);
    return bytes;
}

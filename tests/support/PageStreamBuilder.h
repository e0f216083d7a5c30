#pragma once

#include "pagelink/ButtonEntity.h"
#include "pagelink/FileEntity.h"
#include "pagelink/GridCellsEntity.h"
#include "pagelink/GridEntity.h"
#include "pagelink/HintEntity.h"
#include "pagelink/ImageEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/OptionValueEntity.h"
#include "pagelink/PrintEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/SettingEntity.h"
#include "pagelink/SplashEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TextEntity.h"
#include "pagelink/XMLEntity.h"

#include <QByteArray>
#include <QString>

// Writes page streams byte by byte as the server sends them, for the layout of one protocol
// version (14, 15, 17 and 20 are the current layouts, any other value the older ones). The entity
// writers take a record only as a convenient bag of field values: each writes the kind byte and
// the fields of that kind in stream order. Texts go out as UTF-8; an absent text is an empty one.
class PageStreamBuilder {
public:
    explicit PageStreamBuilder(int version = 17);

    PageStreamBuilder& byte(int value);
    PageStreamBuilder& text(const QString& value);
    PageStreamBuilder& rawText(const QByteArray& bytes); // the bytes as they stand, then CR LF
    PageStreamBuilder& bytes(const QByteArray& raw);
    PageStreamBuilder& skip(int count, char filler = 0);

    PageStreamBuilder& header(const XMLEntity& e);
    PageStreamBuilder& add(const TextEntity& e);
    PageStreamBuilder& add(const ButtonEntity& e);
    PageStreamBuilder& add(const InputEntity& e);
    PageStreamBuilder& add(const SplashEntity& e);
    PageStreamBuilder& add(const SettingEntity& e);
    PageStreamBuilder& add(const HintEntity& e);
    PageStreamBuilder& add(const SelectEntity& e);
    PageStreamBuilder& add(const OptionEntity& e);
    PageStreamBuilder& add(const OptionValueEntity& e);
    PageStreamBuilder& add(const ImageEntity& e);
    PageStreamBuilder& add(const FileEntity& e);
    PageStreamBuilder& add(const PrintEntity& e);
    PageStreamBuilder& add(const SubXmlEntity& e);
    PageStreamBuilder& add(const GridEntity& e);
    // The fixed fields of a region; its nested entities follow, then closeRegion().
    PageStreamBuilder& add(const GridCellsEntity& e);
    PageStreamBuilder& closeRegion();
    // A message entity carrying the message bytes as they stand.
    PageStreamBuilder& message(const QByteArray& raw);

    const QByteArray& data() const { return data_; }
    int version() const { return version_; }

private:
    bool current() const;
    bool atLeast17() const { return version_ == 17 || version_ == 20; }
    bool is20() const { return version_ == 20; }
    PageStreamBuilder& look(const Component& e); // fgColor, bgColor

    int version_;
    QByteArray data_;
};

// The input "q<row>" holding its row number, one line high on that row: long forms are made of them.
InputEntity numberedInput(int row, int column);

#pragma once

#include "PageStreamBuilder.h"
#include "core/Globe.h"
#include "pagelink/MessageEntity.h"
#include "pagelink/PageStreamDecoder.h"
#include "pagelink/PageStreamGlobe.h"

#include <gtest/gtest.h>

#include <memory>

// Decodes page streams written by PageStreamBuilder under a chosen protocol version and code page,
// and applies what they carry as page arrival does.
class DecodeFixture {
protected:
    static void useVersion(int version) { Globe::getInstall()->serverByteStringVision = version; }
    static void useCodePage(const QString& cp) { Globe::getInstall()->cp = cp; }

    // A builder holding a plain page header for the version in force.
    static PageStreamBuilder page() {
        PageStreamBuilder builder(Globe::getInstall()->serverByteStringVision);
        XMLEntity header;
        header.bitmap = 1;
        return std::move(builder.header(header));
    }

    // A last entity that shows the stream was read to its end in step.
    static HintEntity endMark() {
        HintEntity hint;
        hint.name = QStringLiteral("end");
        return hint;
    }
    static void expectEndMark(const PageArray& decoded) {
        auto hint = std::dynamic_pointer_cast<HintEntity>(decoded.value(decoded.size() - 1));
        ASSERT_TRUE(hint) << "the stream was not read in step";
        EXPECT_EQ(hint->name, QStringLiteral("end"));
    }

    PageArray decode(const PageStreamBuilder& builder) { return decode(builder.data()); }
    PageArray decode(const QByteArray& bytes) { return PageStreamGlobe::decodePage(decoder, bytes).page; }

    template <typename T> static std::shared_ptr<T> at(const PageArray& decoded, int index) {
        return std::dynamic_pointer_cast<T>(decoded.value(index));
    }

    PageStreamDecoder decoder;
};

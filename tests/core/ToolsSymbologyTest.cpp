/*
 * Checks the tables that turn a scanner's code into a symbology name, one table for each scanner
 * family, and which of those names occur in the symbology lists kept by Globe.
 */
#include "core/Globe.h"
#include "core/Tools.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolsSymbology, EachFamilyUsesItsOwnTable) {
    // The same letter differs by family: R is CODABAR for UF2200 and DATABAR for SP1. Codes match
    // exactly, so a, RR and 07 find nothing.
    const std::tuple<QString (*)(const QString&), const char*, const char*> cases[] = {
        {Tools::UF2200BarcodeType, "R", "CODABAR"},    {Tools::UF2200BarcodeType, "A", "EAN-8"},
        {Tools::UF2200BarcodeType, "M", "雑誌コード"}, {Tools::UF2200BarcodeType, "W", "CODE39 FullASCII"},
        {Tools::UF2200BarcodeType, "P", "IATA"},       {Tools::UF2200BarcodeType, "a", ""},
        {Tools::UF2200BarcodeType, "RR", ""},          {Tools::AsReaderBarcodeType, "7", "CODABAR"},
        {Tools::AsReaderBarcodeType, "19", "EAN-128"}, {Tools::AsReaderBarcodeType, "23", "I2/5"},
        {Tools::AsReaderBarcodeType, "07", ""},        {Tools::SP1BarcodeType, "A", "EAN-13"},
        {Tools::SP1BarcodeType, "R", "DATABAR"},       {Tools::SP1BarcodeType, "M", "CODE-39"},
        {Tools::SP1BarcodeType, "Z", "DATAMATRIX"},    {Tools::SP1BarcodeType, "", ""},
    };
    for (const auto& [lookUp, code, name] : cases) {
        const QString found = lookUp(QString::fromUtf8(code));
        EXPECT_EQ(found, QString::fromUtf8(name)) << code;
        // An empty and a null QString compare equal, so a missing name needs this second check.
        EXPECT_FALSE(found.isNull());
    }
}

TEST(ToolsSymbology, NamesOutsideTheSymbologyListsAreNeverAccepted) {
    const QStringList known = Globe::getInstall()->bar2Array.get() + Globe::getInstall()->bar3Array.get();
    // These names come from valid codes and are still absent from both lists, even in upper case.
    for (const QString& name : {Tools::UF2200BarcodeType(u"W"_qs), Tools::UF2200BarcodeType(u"P"_qs),
                                Tools::UF2200BarcodeType(u"M"_qs), Tools::SP1BarcodeType(u"P"_qs)})
        EXPECT_FALSE(known.contains(name.toUpper())) << name.toStdString();
    for (const QString& letter : {u"R"_qs, u"V"_qs, u"C"_qs, u"B"_qs, u"T"_qs})
        EXPECT_TRUE(known.contains(Tools::UF2200BarcodeType(letter))) << letter.toStdString();
}

} // namespace

/*
 * Translates the symbology codes that barcode readers send into readable names. Each public method
 * pairs one reader family's constant table with the shared search, so supporting another family
 * takes a new table and a one-line method.
 */
#include "core/Tools.h"

#include <QStringView>

#include <span>

namespace {

// Views onto string literals, which live as long as the program, so the tables can be constexpr
// and allocate nothing.
struct Symbology {
    QStringView code;
    QStringView name;
};

// Each reader family codes symbologies its own way; the same letter can mean different ones.
constexpr Symbology uf2200Names[] = {
    {u"R", u"CODABAR"},          {u"V", u"CODE-39"}, {u"C", u"UPC-A"},   {u"D", u"UPC-E"},
    {u"B", u"EAN-13"},           {u"A", u"EAN-8"},   {u"N", u"I2/5"},    {u"O", u"INDUSTRIAL 2OF5"},
    {u"T", u"CODE-128"},         {u"U", u"CODE-93"}, {u"Y", u"DATABAR"}, {u"M", u"雑誌コード"},
    {u"W", u"CODE39 FullASCII"}, {u"P", u"IATA"},
};

// These codes are numbers but are compared as text, so "7" is found and "07" is not.
constexpr Symbology asReaderNames[] = {
    {u"7", u"CODABAR"},  {u"13", u"CODE-39"},    {u"50", u"UPC-A"},    {u"51", u"UPC-E"},
    {u"20", u"EAN-13"},  {u"22", u"EAN-8"},      {u"23", u"I2/5"},     {u"10", u"CODE-128"},
    {u"15", u"CODE-93"}, {u"18", u"DATAMATRIX"}, {u"31", u"MAXICODE"}, {u"37", u"PDF417"},
    {u"42", u"QR-CODE"}, {u"44", u"DATABAR"},    {u"19", u"EAN-128"},
};

constexpr Symbology sp1Names[] = {
    {u"A", u"EAN-13"},          {u"B", u"EAN-8"},   {u"C", u"UPC-E"},    {u"I", u"I2/5"},
    {u"H", u"INDUSTRIAL 2OF5"}, {u"N", u"CODABAR"}, {u"M", u"CODE-39"},  {u"L", u"CODE-93"},
    {u"K", u"CODE-128"},        {u"W", u"EAN-128"}, {u"P", u"MSI"},      {u"R", u"DATABAR"},
    {u"Q", u"QR-CODE"},         {u"Y", u"PDF417"},  {u"X", u"MAXICODE"}, {u"Z", u"DATAMATRIX"},
};

// The match is exact and case-sensitive, and an unknown code gives an empty string. Codes are
// unique within each table, so the order of entries doesn't matter.
QString lookUp(std::span<const Symbology> table, const QString& code) {
    for (const Symbology& entry : table) {
        if (entry.code == code)
            return entry.name.toString();
    }
    return QStringLiteral("");
}

} // namespace

QString Tools::UF2200BarcodeType(const QString& letter) {
    return lookUp(uf2200Names, letter);
}

QString Tools::AsReaderBarcodeType(const QString& number) {
    return lookUp(asReaderNames, number);
}

// Passing a letter to the wrong family's method yields a wrong name rather than an error: "A" is
// EAN-13 here but EAN-8 for the UF2200.
QString Tools::SP1BarcodeType(const QString& letter) {
    return lookUp(sp1Names, letter);
}

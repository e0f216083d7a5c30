#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The rules of the tag-locating screen's UII box and its history of searched UIIs.
namespace UiiInput {

inline constexpr int maxLength = 64;
inline constexpr int historySize = 10;

enum class Edit { accept, refuse, endEditing };

// Whether typing or pasting the replacement into a box holding current goes in.
Edit shouldChange(const QString& current, const QString& replacement);
// Upper case, without diacritics, and the "Đ" rule.
QString folded(const QString& text);
// The history to store after searching uii, or nothing when it stays as it is.
std::optional<QStringList> historyWith(const std::optional<QStringList>& stored, const QString& uii);

} // namespace UiiInput

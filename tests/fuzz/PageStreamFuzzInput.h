#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// A fuzz input for the page stream decoder: one byte choosing the protocol version and the code
// page, then the page stream.
namespace PageStreamFuzzInput {

inline constexpr std::array<int, 5> versions = {0, 14, 15, 17, 20};
inline const std::array<QString, 4> codePages = {QString(), QStringLiteral("932"), QStringLiteral("936"),
                                                 QStringLiteral("950")};

inline int versionOf(unsigned char choice) {
    return versions[choice % versions.size()];
}
inline QString codePageOf(unsigned char choice) {
    return codePages[(choice / versions.size()) % codePages.size()];
}

inline char choiceFor(int versionIndex, int codePageIndex) {
    return static_cast<char>(versionIndex + codePageIndex * static_cast<int>(versions.size()));
}

} // namespace PageStreamFuzzInput

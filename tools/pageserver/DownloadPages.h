#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Built-in sample pages that download their files and move on by splash: "download" fetches the
// picture "sample.png", which its image waits for, and the script "sample.js", then its splash
// asks for "downloaded", which names "sample.js" as its page script. The picture and the script
// are served under those names as well.
class DownloadPages {
public:
    struct Place {
        int column;
        int row;
    };
    static constexpr Place pictureTopLeft{2, 6};
    static constexpr Place pictureBottomRight{12, 20};
    static constexpr int splashTenths = 30;

    static std::optional<QByteArray> answer(const QString& name);
    // The sample picture's bytes (a PNG).
    static QByteArray picture();
};

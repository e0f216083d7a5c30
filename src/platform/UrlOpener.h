#pragma once

#include <QString>
#include <QUrl>

#include <memory>

// Hands a URL to the program that serves its scheme on this system (through QDesktopServices,
// never a shell). Tests put in an opener of their own that records the URLs.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Whether a program for the scheme may be asked: yes for the schemes the pages open.
    virtual bool canOpen(const QString& scheme) const;
    // False when no program took the URL.
    virtual bool open(const QUrl& url);

    static UrlOpener& instance();
    // Nothing puts the system's opener back.
    static void setInstance(std::unique_ptr<UrlOpener> opener);
};

#pragma once

#include <QString>

// What the server link tells the page controller in charge (Globe.viewController) about the page's
// file downloads.
class DownloadSink {
public:
    virtual ~DownloadSink() = default;

    // The file is stored in Documents/Download under the name: the images waiting for it show it.
    virtual void fileStored(const QString& name) = 0;
    // The page's chain of downloads has ended: its last file was stored or dropped.
    virtual void downloadsEnded() = 0;

    // The sink of the page controller in charge; nothing when there is none.
    static DownloadSink* inCharge();
};

// The script utility object that started downloads and waits for the end of their chain.
class DownloadChainWaiter {
public:
    virtual ~DownloadChainWaiter() = default;
    virtual void jsFileDownloadFinishedCallBack() = 0;
};

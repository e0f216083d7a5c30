#pragma once

// What the page's settings and the page controller ask of the running application (AppDelegate in
// app/).
class AppLink {
public:
    virtual ~AppLink() = default;
    // The server address, port, group, time-outs and code page from config.plist; true when any
    // of them changed.
    virtual bool readServerSettings() = 0;
    // Whether the window may turn to landscape.
    virtual void setAllowAcrolls(bool allow) = 0;
};

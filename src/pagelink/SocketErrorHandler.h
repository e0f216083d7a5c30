#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class TCPSocketClient;
struct SocketError;
enum class AlertCaller : int;

// What follows a failed request: the connection closed, the terminal offline with the network
// check started, and then by situation a silent GPS failure, the offline page, an automatic resend
// with the error code, or the common error dialog.
class SocketErrorHandler {
public:
    explicit SocketErrorHandler(TCPSocketClient& client);

    void didDisconnect(const SocketError& error);

    // The code a failure is shown and resent with: "0001" write and "0003" read time-out, else the
    // network error's number as the terminal has always reported it.
    static QString errorCodeOf(const SocketError& error);
    static QString titleFor(const QString& errorCode);
    // An answer refused for its size or for what it holds is no time-out: it fails as the network
    // fails such a message.
    static SocketError refusedAnswer(bool tooLarge);
    // 3 (settings, retry, batch) with cached pages and the batch button on, else 1.
    static int dialogKind();
    static AlertCaller dialogCaller();
    // Shows the stored page of an offline page name; false when it is missing or does not decode.
    static bool showOfflinePage(const QString& name);

    // What the offline services plug into the client (OfflineServices).
    static std::function<void()>& networkCheck();
    static std::function<bool(const QByteArray& request)>& saveToBatchFile();
    // Starts the network check on the client's check thread, unless it is switched off or already
    // runs. Main thread only.
    static void startNetworkCheck();
    // The common error dialog with the title and message kept on the client.
    void askOperator();

private:
    void resetTransfer();
    void settleBackgroundWork();
    void goOffline();
    bool goOfflineByItself();
    // Stores a failed commit in the batch file: whether it was stored, nothing for no commit.
    std::optional<bool> storeFailedCommit();
    void askOrResend(const SocketError& error, bool wasDownload);

    TCPSocketClient& client_;
};

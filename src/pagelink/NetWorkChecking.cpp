#include "pagelink/NetWorkChecking.h"

#include "core/Globe.h"
#include "core/Logging.h"
#include "core/MainThread.h"
#include "core/OwnedThread.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagelink/BatchRstService.h"
#include "pagelink/GpsReports.h"
#include "pagelink/RequestFlow.h"
#include "pagelink/SocketErrorHandler.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How soon a probe under way sees that its thread is asked to end.
constexpr int probeSliceMs = 50;

// Closes the probe's socket whichever way the probe ends.
class ProbeSocket {
public:
    ProbeSocket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~ProbeSocket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ProbeSocket(const ProbeSocket&) = delete;
    ProbeSocket& operator=(const ProbeSocket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool connected(int fd) {
    int error = 0;
    socklen_t length = sizeof(error);
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

// Waits for the connect under way until it ends, the time is up or the thread is asked to end.
bool awaitConnect(int fd, int timeoutSeconds) {
    const QDeadlineTimer deadline(std::chrono::seconds(std::max(1, timeoutSeconds)));
    pollfd waiting{fd, POLLOUT, 0};
    while (!deadline.hasExpired() && !OwnedThread::interrupted()) {
        const int ready = ::poll(&waiting, 1, int(std::min<qint64>(probeSliceMs, deadline.remainingTime())));
        if (ready > 0)
            return connected(fd);
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

// The check's ticks are also where what a full disk held back is written once there is room.
void writeHeldBack() {
    BatchRstService::getInstall()->writeHeldRemovals();
    runOnMain([] { RWFile::getInstance()->storeHeldConfiguration(); });
}

} // namespace

NetWorkChecking* NetWorkChecking::getInstall() {
    static NetWorkChecking checking;
    return &checking;
}

void NetWorkChecking::checkNetWork1() {
    checkNetWork1([this] { return checkWithBSDSocket(); }, &OwnedThread::sleep);
}

// A message on screen or a request under way holds the sending back, not the check: it goes on
// probing, so that what was stored goes out once nothing holds it.
void NetWorkChecking::checkNetWork1(const Probe& probe, const OwnedThread::Sleeper& sleep) {
    Globe* globe = Globe::getInstall();
    const auto interval = [globe] {
        return std::chrono::seconds(std::max(1, globe->checkNetWorkTime.load()));
    };
    // Records the operator left are tried again at the check's interval, not at once.
    if (BatchRstService::getInstall()->headPhase() == HeadPhase::Left && !sleep(interval()))
        return;
    while (!OwnedThread::interrupted()) {
        writeHeldBack();
        if (!probe()) {
            RequestFlow::networkLost();
        } else {
            RequestFlow::networkBack();
            if (!RequestFlow::requestOutstanding()) {
                RequestFlow::batchModeEndedByCheck();
                if (!globe->hasMessage) {
                    RequestFlow::networkCheckEnded();
                    runOnMain([] { NetWorkChecking::getInstall()->startJob(); });
                    return;
                }
            }
        }
        if (!sleep(interval()))
            return;
    }
}

bool NetWorkChecking::checkWithBSDSocket() {
    const QString address = Tools::getIPWithHostName();
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(quint16(Globe::getInstall()->port.load()));
    if (address.isEmpty() || ::inet_pton(AF_INET, address.toLatin1().constData(), &server.sin_addr) != 1) {
        qCInfo(lcPageLink) << "network check: socket error: no IPv4 address for the server";
        return false;
    }
    ProbeSocket probe;
    if (probe.fd() < 0) {
        qCInfo(lcPageLink) << "network check: socket error" << errno;
        return false;
    }
    const int started = ::connect(probe.fd(), reinterpret_cast<const sockaddr*>(&server), sizeof(server));
    const bool reached =
        started == 0 || (errno == EINPROGRESS && awaitConnect(probe.fd(), Globe::getInstall()->timeout));
    if (!reached)
        qCInfo(lcPageLink) << "network check: connect error";
    return reached;
}

void NetWorkChecking::startJob() {
    if (RequestFlow::requestOutstanding()) {
        qCInfo(lcPageLink) << "a request is in flight; the stored records wait for the next check";
        SocketErrorHandler::startNetworkCheck();
        return;
    }
    BatchRstService* service = BatchRstService::getInstall();
    if (const int stored = service->getbatchDataCount(); stored > 0) {
        if (service->turnFor(RecordRoad::Check) != RecordTurn::Go) {
            qCInfo(lcPageLink) << "the stored records are in hand; the check starts no sending";
            return;
        }
        RequestFlow::batchSendingStarted(stored);
        startSendBatchData();
    } else if (!RWFile::fileIsEmptyAtPath(QStringLiteral("gps.data"), QStringLiteral("GPS"))) {
        gpsReports::sendGPSDataFromFileUtilFileEmpty();
    }
}

void NetWorkChecking::startSendBatchData() {
    BatchRstService::getInstall()->sendBatchData();
}

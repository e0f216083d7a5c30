#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The cordless scanner library as the page controllers use it: a helper object with a delegate,
// opened, and a receive step that the owner calls every 0.2 s on the main thread. Events and the
// answers to symbology requests come out of the receive step only. Each event goes to the helper
// opened last that is still open. The only library here is the simulator (SimulatedCordlessScanners).

// The direct part marking symbology.
inline constexpr int cordlessDpmSymbology = 46;

// A connected scanner; its handle names it in requests.
struct CordlessDevice {
    int handle = 0;
    QString name;
};

// Decoded data: bytes of a zero-terminated UTF-8 text.
struct CordlessDecodedData {
    QByteArray data;
};

// The library's answer to a symbology request, the scan object of the request.
struct CordlessSymbologyAnswer {
    int result = 0;
    int deviceHandle = 0;
    int symbologyId = 0;
    // 0 off, 1 on.
    int status = 0;
};

class CordlessScannerDelegate {
public:
    virtual ~CordlessScannerDelegate() = default;
    virtual void onDeviceArrival(int result, const CordlessDevice& device) = 0;
    // A negative result is a failed decode.
    virtual void onDecodedDataResult(int result, const CordlessDevice& device,
                                     const CordlessDecodedData& data) = 0;
};

// The target of a request's answer; an empty one lets the answer go unheard.
using CordlessAnswerTarget = std::function<void(const CordlessSymbologyAnswer& answer)>;

class CordlessScannerHelper {
public:
    CordlessScannerHelper() = default;
    CordlessScannerHelper(const CordlessScannerHelper&) = delete;
    CordlessScannerHelper& operator=(const CordlessScannerHelper&) = delete;
    // Closes the helper.
    ~CordlessScannerHelper();

    // The delegate must outlive the helper or be replaced first.
    void setDelegate(CordlessScannerDelegate* delegate) { delegate_ = delegate; }
    void open();
    void close();
    bool isOpen() const { return open_; }
    // Hands the events waiting for this helper and the answers to its requests to their receivers.
    void doScanApiReceive();
    void postGetSymbologyInfo(const CordlessDevice& device, int symbologyId, CordlessAnswerTarget target);
    void postSetSymbologyInfo(const CordlessDevice& device, int symbologyId, int status,
                              CordlessAnswerTarget target);
    // The device the answer is about, while it is connected.
    std::optional<CordlessDevice> getDeviceInfoFromScanObject(const CordlessSymbologyAnswer& answer) const;

private:
    struct PendingAnswer {
        CordlessSymbologyAnswer answer;
        CordlessAnswerTarget target;
    };

    CordlessScannerDelegate* delegate_ = nullptr;
    bool open_ = false;
    QList<PendingAnswer> answers_;
};

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class ISVCDecoder;

// Receives the decoder's error texts.
class DeCode264Delegate {
public:
    virtual ~DeCode264Delegate() = default;
    virtual void h264DeCodeError(const QString& error) = 0;
};

// Decodes one H.264 picture: finds the parameter sets and the first picture slice in the data's
// first 300 bytes, then decodes from that slice to the end of the data.
class DeCode264 {
public:
    // What the data holds, as analyticalData finds it.
    enum Kind {
        Nothing = 0,
        IdrSlice = 1,
        OtherSlice = 2,
        UnreferencedSlice = 3,
        OnlySps = 4,
        UpToPps = 5,
        UpToSei = 6
    };

    DeCode264();
    ~DeCode264();
    DeCode264(const DeCode264&) = delete;
    DeCode264& operator=(const DeCode264&) = delete;

    void setDelegate(DeCode264Delegate* value) { delegate = value; }
    // The size of the picture decoded into `image`; (0, 0) when none was.
    QSize decodeH264VideoData(const QByteArray& data);
    QImage snapshot() const { return image; }
    int analyticalData(const QByteArray& data);
    static int getNALHeaderLen(const char* bytes, qsizetype size);
    // Replaces the copy with data[start, end); true when a different copy was held before.
    static bool getSliceInfo(const QByteArray& data, QByteArray& slice, qsizetype start, qsizetype end);
    bool initH264HwDecoder();
    void removeH264HwDecoder();
    void releaseSliceInfo();
    void releaseH264HwDecoder();

    QByteArray pSPS;
    QByteArray pPPS;
    QByteArray pSEI;
    int mINalCount = 0;
    int mPBNalCount = 0;
    qsizetype mINalIndex = 0;
    bool mIsNeedReinit = false;
    QImage image;
    DeCode264Delegate* delegate = nullptr;
    ISVCDecoder* mDeocderSession = nullptr;

private:
    // One length-prefixed sample: the picture it decodes to, or none.
    QImage decode(const QByteArray& sample, int kind, QSize* size);
    void report(const QString& error);
};

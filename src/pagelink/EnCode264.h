#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

class ISVCEncoder;

// Receives the byte stream of an EnCode264 coding and its failures.
class EnCode264Delegate {
public:
    virtual ~EnCode264Delegate() = default;
    // The coder's own buffer: empty at set-up, the whole stream after the second frame.
    virtual void imageEnCodeH264(const QByteArray& h264Data) = 0;
    virtual void imageEncodeH264ErrorImageName(const QString& imageName, int status) = 0;
};

// Codes one picture as an H.264 Annex B stream (parameter sets, then the picture as an IDR frame
// and once more as a P frame). Coding is synchronous: both frames are in h264Data when
// allocinit returns. Pictures come upright: they are read with their recorded orientation applied.
class EnCode264 {
public:
    EnCode264();
    ~EnCode264();
    EnCode264(const EnCode264&) = delete;
    EnCode264& operator=(const EnCode264&) = delete;

    void setDelegate(EnCode264Delegate* value) { delegate = value; }
    void allocinit(const QImage& image, const QString& name, int qualityValue);
    bool initVideoToolBox();
    // 1 when an encoder was set up for one of the sizes, in list order; -1 otherwise.
    int supportedResolution(const QStringList& sizes, int direction);
    void startBtnAction();
    void testEncode(const QImage& frame);
    void gotSpsPps(const QByteArray& sps, const QByteArray& pps);
    void gotEncodedData(const QByteArray& unit);
    void stopH264();

    // The candidate lists and the direction for a picture of this size: 0 square, 1 landscape,
    // 2 portrait.
    static QStringList candidateSizes(int width, int height, int* direction);
    // Average bit rate in bits a second for the picture's size and a quality.
    static int averageBitRate(int width, int height, int qualityValue);

    int frameNO = 0;
    int quality = 0;
    EnCode264Delegate* delegate = nullptr;
    QImage h264Image;
    QString imageName;
    QByteArray h264Data;
    // The size the encoder was set up with.
    QSize sessionSize;

private:
    bool openEncoder(int width, int height);

    ISVCEncoder* encodingSession = nullptr;
};

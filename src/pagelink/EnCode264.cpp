/*
 * Codes one picture twice through OpenH264 and gathers the units in h264Data. allocinit() empties
 * the buffer, initVideoToolBox() tries sizes until openEncoder() accepts one, and startBtnAction()
 * scales the picture to that size and calls testEncode() twice. appendFrame() splits each coded
 * frame into units, which gotSpsPps() and gotEncodedData() append behind start codes. frameNO ties
 * the steps together: it is the timestamp and tells when the stream is complete. The session stays
 * open afterwards until the next set-up, a refused frame, stopH264() or destruction.
 */
#include "pagelink/EnCode264.h"

#include "core/Logging.h"

#include <libyuv/convert.h>
#include <libyuv/scale_argb.h>
#include <wels/codec_api.h>

#include <cmath>
#include <vector>

namespace {

// Fallbacks behind the picture's own size, from large to small in all three lists. An entry may be
// written in either orientation, since supportedResolution() turns it.
const QStringList kFourThree = {
    QStringLiteral("3024:4032"), QStringLiteral("2448:3264"), QStringLiteral("2048:1536"),
    QStringLiteral("1920:1440"), QStringLiteral("1856:1392"), QStringLiteral("1600:1200"),
    QStringLiteral("1440:1080"), QStringLiteral("1400:1050"), QStringLiteral("1280:960"),
    QStringLiteral("1152:864"),  QStringLiteral("1024:768"),  QStringLiteral("960:720"),
    QStringLiteral("800:600"),   QStringLiteral("640:480")};
const QStringList kSixteenNine = {QStringLiteral("3840:2160"), QStringLiteral("2560:1440"),
                                  QStringLiteral("1920:1080"), QStringLiteral("1600:900"),
                                  QStringLiteral("1366:720"),  QStringLiteral("1024:576")};
const QStringList kSquare = {QStringLiteral("3024:3024"), QStringLiteral("2448:2448"),
                             QStringLiteral("2048:2048"), QStringLiteral("1280:1280"),
                             QStringLiteral("1024:1024")};

// Longer than the two frames coded here, so the second one is not made a key frame by the
// interval.
constexpr int kKeyFrameInterval = 24;
constexpr float kFrameRate = 30.0f;
// Also the status the delegate receives when no size could be set up.
constexpr int kNoSession = -1;
constexpr int kNalSps = 7;
constexpr int kNalPps = 8;

// The NAL unit of an Annex B piece without its start code.
QByteArray withoutStartCode(const unsigned char* data, int length) {
    // Counts the leading zeros and then takes the 1 behind them: 00 00 00 01 67 skips 4 bytes and
    // leaves 67. With fewer than two zeros, or no 1 after them, there is no start code and the
    // piece stays whole.
    int skip = 0;
    while (skip < length && data[skip] == 0)
        ++skip;
    if (skip < length && data[skip] == 1 && skip >= 2)
        ++skip;
    else
        skip = 0;
    return QByteArray(reinterpret_cast<const char*>(data + skip), length - skip);
}

// Hands each unit of a coded frame on: the parameter sets together, the rest one by one.
void appendFrame(EnCode264& coder, const SFrameBSInfo& info) {
    QByteArray sps;
    QByteArray pps;
    QList<QByteArray> units;
    for (int layer = 0; layer < info.iLayerNum; ++layer) {
        const SLayerBSInfo& layerInfo = info.sLayerInfo[layer];
        const unsigned char* at = layerInfo.pBsBuf;
        for (int nal = 0; nal < layerInfo.iNalCount; ++nal) {
            const int length = layerInfo.pNalLengthInByte[nal];
            QByteArray unit = withoutStartCode(at, length);
            // The units of a layer lie back to back, so the position moves by the full length,
            // start code included, even when the unit is then skipped.
            at += length;
            if (unit.isEmpty())
                continue;
            const int type = unit[0] & 0x1F;
            if (type == kNalSps)
                sps = unit;
            else if (type == kNalPps)
                pps = unit;
            else
                units.append(unit);
        }
    }
    // The sets go in ahead of the slices, because a decoder needs them first. A frame that is not
    // an IDR, or has just one of the two, adds none.
    if (info.eFrameType == videoFrameTypeIDR && !sps.isEmpty() && !pps.isEmpty())
        coder.gotSpsPps(sps, pps);
    for (const QByteArray& unit : std::as_const(units))
        coder.gotEncodedData(unit);
}

} // namespace

EnCode264::EnCode264() = default;

EnCode264::~EnCode264() {
    stopH264();
}

QStringList EnCode264::candidateSizes(int width, int height, int* direction) {
    const QString own = QString::asprintf("%d:%d", width, height);
    if (width == height) {
        *direction = 0;
        return QStringList{own} + kSquare;
    }
    *direction = width > height ? 1 : 2;
    // The nearer of the two shapes wins, with the border near 1.56: a 3000 by 2000 picture has 1.5
    // and takes the 4:3 list. The inner qMax keeps a zero side from dividing by zero.
    const double ratio = double(qMax(width, height)) / qMax(1, qMin(width, height));
    const bool fourThree = std::abs(ratio - 4.0 / 3.0) < std::abs(ratio - 16.0 / 9.0);
    return QStringList{own} + (fourThree ? kFourThree : kSixteenNine);
}

// For 1920 by 1080 this gives 3110400, or 311040 at quality 2 and 31104 at quality 3; other
// qualities count as 1. The product is formed in double, as it could overflow an int.
int EnCode264::averageBitRate(int width, int height, int qualityValue) {
    const int divisor = qualityValue == 2 ? 10 : qualityValue == 3 ? 100 : 1;
    return int(double(width) * height * 1.5 / divisor);
}

void EnCode264::allocinit(const QImage& image, const QString& name, int qualityValue) {
    h264Image = image;
    imageName = name;
    quality = qualityValue;
    // Cleared before the set-up, which already hands this buffer to the delegate.
    h264Data.clear();
    if (initVideoToolBox())
        startBtnAction();
}

bool EnCode264::initVideoToolBox() {
    int direction = 0;
    const QStringList sizes = candidateSizes(h264Image.width(), h264Image.height(), &direction);
    // A null picture fails here without an encoder being tried.
    const int result = h264Image.isNull() ? kNoSession : supportedResolution(sizes, direction);
    if (result != 1) {
        if (delegate)
            delegate->imageEncodeH264ErrorImageName(imageName, result);
        return false;
    }
    // Counting starts anew for each picture, because testEncode() delivers the stream when the
    // count reaches 2.
    frameNO = 0;
    if (delegate)
        delegate->imageEnCodeH264(h264Data);
    return true;
}

// Stops at the first size that opens and leaves that session in place for startBtnAction(). An
// entry without exactly two fields is skipped, and text that is no number becomes 0, which
// openEncoder() refuses.
int EnCode264::supportedResolution(const QStringList& sizes, int direction) {
    for (const QString& entry : sizes) {
        const QStringList fields = entry.split(QLatin1Char(':'));
        if (fields.size() != 2)
            continue;
        const int first = fields[0].toInt();
        const int second = fields[1].toInt();
        // Each candidate lies along the picture, so that scaling never squashes it.
        int width = first;
        int height = second;
        // In direction 2, 2048:1536 becomes 1536 by 2048 while 3024:4032 stays as it is; direction
        // 0 takes the entry as written.
        if (direction == 1) {
            width = qMax(first, second);
            height = qMin(first, second);
        } else if (direction == 2) {
            width = qMin(first, second);
            height = qMax(first, second);
        }
        if (openEncoder(width, height))
            return 1;
    }
    return kNoSession;
}

bool EnCode264::openEncoder(int width, int height) {
    // An earlier session has to go first, or its pointer would be overwritten and the encoder
    // leaked.
    stopH264();
    if (width <= 0 || height <= 0 || WelsCreateSVCEncoder(&encodingSession) != 0 || !encodingSession)
        return false;
    SEncParamExt param;
    // The defaults fill the whole structure, so they must come before the settings below.
    encodingSession->GetDefaultParams(&param);
    param.iUsageType = CAMERA_VIDEO_REAL_TIME;
    param.iPicWidth = width;
    param.iPicHeight = height;
    // The rate follows the original picture, not the candidate, so a smaller fallback size keeps
    // the same budget.
    param.iTargetBitrate = averageBitRate(h264Image.width(), h264Image.height(), quality);
    param.iRCMode = RC_BITRATE_MODE;
    param.fMaxFrameRate = kFrameRate;
    param.uiIntraPeriod = kKeyFrameInterval;
    param.iEntropyCodingModeFlag = 1;
    // Rate control may otherwise drop a frame to save bits, which would leave the stream short of
    // one of its two pictures.
    param.bEnableFrameSkip = false;
    param.iSpatialLayerNum = 1;
    // The single layer repeats the size, frame rate and bit rate of the whole stream.
    SSpatialLayerConfig& layer = param.sSpatialLayers[0];
    layer.iVideoWidth = width;
    layer.iVideoHeight = height;
    layer.fFrameRate = kFrameRate;
    layer.iSpatialBitrate = param.iTargetBitrate;
    layer.uiProfileIdc = PRO_HIGH;
    layer.uiLevelIdc = LEVEL_UNKNOWN;
    if (encodingSession->InitializeExt(&param) != cmResultSuccess) {
        // Destroyed and set to null so that the next candidate starts from nothing.
        WelsDestroySVCEncoder(encodingSession);
        encodingSession = nullptr;
        return false;
    }
    int format = videoFormatI420;
    encodingSession->SetOption(ENCODER_OPTION_DATAFORMAT, &format);
    // Recorded on success alone: startBtnAction() scales to this size, and the frames must match
    // the session.
    sessionSize = QSize(width, height);
    return true;
}

void EnCode264::startBtnAction() {
    QImage argb = h264Image.convertToFormat(QImage::Format_ARGB32);
    // True when a fallback size was opened; the picture's own size needs no scaling.
    if (argb.size() != sessionSize) {
        QImage scaled(sessionSize, QImage::Format_ARGB32);
        libyuv::ARGBScale(argb.constBits(), int(argb.bytesPerLine()), argb.width(), argb.height(),
                          scaled.bits(), int(scaled.bytesPerLine()), scaled.width(), scaled.height(),
                          libyuv::kFilterBilinear);
        argb = scaled;
    }
    // The same pixels go in twice, and the second call completes the stream. If the first closes
    // the session, the second returns at once.
    testEncode(argb);
    testEncode(argb);
}

void EnCode264::testEncode(const QImage& frame) {
    if (!encodingSession)
        return;
    const int width = frame.width();
    const int height = frame.height();
    // Chroma has half the width and height, rounded up so that odd sizes keep their last column
    // and row: 5 by 3 needs 15 bytes of Y and 3 * 2 each for U and V, 27 in all.
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    std::vector<unsigned char> planes(size_t(width) * height + 2 * size_t(chromaWidth) * chromaHeight);
    unsigned char* y = planes.data();
    unsigned char* u = y + size_t(width) * height;
    unsigned char* v = u + size_t(chromaWidth) * chromaHeight;
    libyuv::ARGBToI420(frame.constBits(), int(frame.bytesPerLine()), y, width, u, chromaWidth, v, chromaWidth,
                       width, height);
    SSourcePicture picture{};
    picture.iColorFormat = videoFormatI420;
    picture.iPicWidth = width;
    picture.iPicHeight = height;
    picture.iStride[0] = width;
    picture.iStride[1] = chromaWidth;
    picture.iStride[2] = chromaWidth;
    // These pointers lead into planes, which has to live until EncodeFrame() returns.
    picture.pData[0] = y;
    picture.pData[1] = u;
    picture.pData[2] = v;
    picture.uiTimeStamp = frameNO;
    // Counted before coding, which is why the message below names frameNO - 1.
    ++frameNO;
    SFrameBSInfo info{};
    const int status = encodingSession->EncodeFrame(&picture, &info);
    if (status != cmResultSuccess) {
        qCWarning(lcPageLink) << "the encoder refused frame" << frameNO - 1 << "of" << imageName
                              << "with status" << status;
        // Clears the session pointer, so that later testEncode() calls stop at their first check.
        stopH264();
        return;
    }
    if (info.eFrameType == videoFrameTypeInvalid) {
        if (delegate)
            delegate->imageEncodeH264ErrorImageName(imageName, status);
        return;
    }
    appendFrame(*this, info);
    if (frameNO == 2 && delegate)
        delegate->imageEnCodeH264(h264Data);
}

// Units arrive bare and get a four-byte start code whatever length the encoder used.
void EnCode264::gotSpsPps(const QByteArray& sps, const QByteArray& pps) {
    static const QByteArray startCode("\x00\x00\x00\x01", 4);
    h264Data += startCode + sps + startCode + pps;
}

void EnCode264::gotEncodedData(const QByteArray& unit) {
    static const QByteArray startCode("\x00\x00\x00\x01", 4);
    h264Data += startCode + unit;
}

// Does nothing without a session, so it may be repeated. The bytes gathered in h264Data stay.
void EnCode264::stopH264() {
    if (!encodingSession)
        return;
    encodingSession->Uninitialize();
    WelsDestroySVCEncoder(encodingSession);
    encodingSession = nullptr;
    frameNO = 0;
}

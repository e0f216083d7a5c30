/*
 * Turns H.264 bytes into a QImage. analyticalData() walks the units at the front, copies the
 * parameter sets into members and tells which slice follows; decodeH264VideoData() cuts that slice
 * out as a sample, and decode() joins it to the held sets, runs OpenH264 and converts the planes
 * to ARGB. The sets and the decoder session outlive a call, so later data may bring a slice alone.
 * A changed SPS or PPS sets mIsNeedReinit, which drops the session before the next decoding.
 */
#include "pagelink/DeCode264.h"

#include "core/Logging.h"

#include <libyuv/convert_argb.h>
#include <wels/codec_api.h>

namespace {

constexpr qsizetype kScanWindow = 300;
constexpr int kGrey = 128;
// The explicit length is needed because a plain C string would end at the first zero byte.
const QByteArray kStartCode("\x00\x00\x00\x01", 4);

// The kind of unit met last, which decides the copy its bytes go to once the next unit shows where
// it ends.
enum class ScanState { None, AfterSps, AfterPps, AfterSei };

// Needs four readable bytes. They are read as unsigned so that values from 0x80 up do not extend
// their sign into the higher bits.
quint32 bigEndian32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

} // namespace

DeCode264::DeCode264() = default;

DeCode264::~DeCode264() {
    releaseH264HwDecoder();
}

int DeCode264::getNALHeaderLen(const char* bytes, qsizetype size) {
    if (size >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 1)
        return 4;
    if (size >= 3 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1)
        return 3;
    return 0;
}

// A first copy into an empty slice returns false, so the first parameter sets do not ask for a new
// decoder.
bool DeCode264::getSliceInfo(const QByteArray& data, QByteArray& slice, qsizetype start, qsizetype end) {
    const QByteArray copy = data.mid(start, qMax<qsizetype>(0, end - start));
    if (!slice.isEmpty() && slice == copy)
        return false;
    const bool changed = !slice.isEmpty();
    slice = copy;
    return changed;
}

int DeCode264::analyticalData(const QByteArray& data) {
    const qsizetype size = data.size();
    const char* bytes = data.constData();
    ScanState state = ScanState::None;
    // Offset of the header byte of the last SPS, PPS or SEI. With start codes at 0 and 10, an SPS
    // is remembered at 4 and pSPS receives bytes 4 to 9, without either start code.
    qsizetype remembered = -1;
    const auto keep = [&](QByteArray& slice, qsizetype end, bool reinit) {
        if (getSliceInfo(data, slice, remembered, end) && reinit)
            mIsNeedReinit = true;
    };
    for (qsizetype i = 0; i < size && i < kScanWindow; ++i) {
        int length = getNALHeaderLen(bytes + i, size - i);
        // A lone unit may carry its length instead of a start code: 104 bytes beginning 00 00 00
        // 64 match 104 - 4, and the prefix then counts as a four-byte start code.
        if (i == 0 && length == 0 && size >= 4 && bigEndian32(bytes) == quint32(size - 4))
            length = 4;
        // A start code without a header byte behind it is passed over.
        if (length == 0 || i + length + 1 > size)
            continue;
        const auto header = quint8(bytes[i + length]);
        // The low five bits are the unit type: 0x67 gives 7 (SPS), 0x68 gives 8 (PPS), 0x65 gives
        // 5 (IDR slice).
        switch (header & 0x1F) {
        case 7:
            state = ScanState::AfterSps;
            break;
        case 8:
            if (state == ScanState::AfterSps)
                keep(pSPS, i, true);
            state = ScanState::AfterPps;
            break;
        case 6:
            if (state == ScanState::AfterPps)
                keep(pPPS, i, true);
            state = ScanState::AfterSei;
            break;
        case 5:
            // The slice closes the unit before it. A new SEI does not ask for another decoder,
            // since decode() never feeds pSEI to it.
            if (state == ScanState::AfterSei)
                keep(pSEI, i, false);
            else if (state == ScanState::AfterPps)
                keep(pPPS, i, true);
            mINalIndex = i;
            mINalCount = length;
            return IdrSlice;
        case 1:
            mPBNalCount = length;
            // A header of exactly 0x01 has zero reference bits, so no other picture depends on
            // this slice; 0x41 or 0x61 is OtherSlice.
            return header == 0x01 ? UnreferencedSlice : OtherSlice;
        default:
            // Other types leave state and remembered as they are.
            i += length;
            continue;
        }
        remembered = i + length;
        i += length;
    }
    if (remembered < 0)
        return Nothing;
    // No slice was met, so the last remembered unit is taken to run to the end of the data.
    switch (state) {
    case ScanState::AfterSei:
        keep(pSEI, size, false);
        return UpToSei;
    case ScanState::AfterPps:
        keep(pPPS, size, true);
        return UpToPps;
    case ScanState::AfterSps:
        keep(pSPS, size, true);
        return OnlySps;
    case ScanState::None:
        break;
    }
    return Nothing;
}

QSize DeCode264::decodeH264VideoData(const QByteArray& data) {
    if (data.isEmpty())
        return {};
    const int kind = analyticalData(data);
    // This comes before the early returns, so data with new sets and no slice still drops the old
    // session.
    if (mIsNeedReinit) {
        mIsNeedReinit = false;
        removeH264HwDecoder();
    }
    // The range test relies on the three slice kinds being neighbours in Kind. Sets that came
    // without a slice stay held for a later call.
    if (pSPS.isEmpty() || pPPS.isEmpty() || kind < IdrSlice || kind > UnreferencedSlice)
        return {};
    QByteArray sample = kind == IdrSlice ? data.mid(mINalIndex) : data;
    const int startCode = kind == IdrSlice ? mINalCount : mPBNalCount;
    // A three-byte start code gets a zero in front to make room for the four-byte length: 100
    // bytes become 101, and the length written is 97.
    if (startCode == 3)
        sample.prepend('\0');
    if (sample.size() < 4)
        return {};
    const quint32 unitLength = quint32(sample.size() - 4);
    for (int b = 0; b < 4; ++b)
        sample[b] = char(unitLength >> (24 - 8 * b) & 0xFF);
    if (!initH264HwDecoder())
        return {};
    QSize size;
    QImage decoded = decode(sample, kind, &size);
    // A failed decoding leaves the previous picture in image, so snapshot() may return an older
    // one.
    if (!decoded.isNull())
        image = decoded;
    return size;
}

bool DeCode264::initH264HwDecoder() {
    if (mDeocderSession)
        return true;
    if (WelsCreateDecoder(&mDeocderSession) != 0 || !mDeocderSession) {
        mDeocderSession = nullptr;
        report(QStringLiteral("cannot create an H.264 decoder"));
        return false;
    }
    SDecodingParam param{};
    param.sVideoProperty.size = sizeof(param.sVideoProperty);
    param.sVideoProperty.eVideoBsType = VIDEO_BITSTREAM_AVC;
    // With concealment off, damaged data gives an error status instead of a patched-up picture.
    param.eEcActiveIdc = ERROR_CON_DISABLE;
    const long status = mDeocderSession->Initialize(&param);
    if (status != 0) {
        report(QStringLiteral("cannot set up the H.264 decoder, status %1").arg(status));
        // The object exists although its set-up failed; left in place, it would pass for a ready
        // session on the next call.
        removeH264HwDecoder();
        return false;
    }
    return true;
}

// Needs an open session and a sample of at least four bytes, which decodeH264VideoData() ensures;
// the length prefix is dropped again here.
QImage DeCode264::decode(const QByteArray& sample, int kind, QSize* size) {
    // The decoder reads start codes: the held parameter sets, then the sample's unit.
    const QByteArray stream = kStartCode + pSPS + kStartCode + pPPS + kStartCode + sample.mid(4);
    unsigned char* planes[3] = {};
    SBufferInfo info{};
    int status = mDeocderSession->DecodeFrameNoDelay(
        reinterpret_cast<const unsigned char*>(stream.constData()), int(stream.size()), planes, &info);
    // The decoder may accept the data yet hold the picture back; flushing asks for it. A buffer
    // status of 1 means the planes are filled.
    if (status == dsErrorFree && info.iBufferStatus != 1)
        status = mDeocderSession->FlushFrame(planes, &info);
    if (status != dsErrorFree) {
        report(QStringLiteral("the H.264 decoder failed with status %1").arg(status));
        return {};
    }
    if (info.iBufferStatus != 1 || !planes[0] || !planes[1] || !planes[2])
        return {};
    const SSysMEMBuffer& frame = info.UsrData.sSystemBuffer;
    *size = QSize(frame.iWidth, frame.iHeight);
    // An unreferenced slice whose first sample is 128 in all three planes counts as an empty grey
    // frame. The rest of the picture is not looked at.
    if (kind == UnreferencedSlice && planes[0][0] == kGrey && planes[1][0] == kGrey &&
        planes[2][0] == kGrey) {
        report(QStringLiteral("grey frame: Y %1 U %2 V %3")
                   .arg(planes[0][0])
                   .arg(planes[1][0])
                   .arg(planes[2][0]));
        return {};
    }
    QImage picture(frame.iWidth, frame.iHeight, QImage::Format_ARGB32);
    // The planes are the decoder's memory, so the pixels are copied out before the session can go.
    // Both chroma planes share the second stride.
    libyuv::I420ToARGB(planes[0], frame.iStride[0], planes[1], frame.iStride[1], planes[2], frame.iStride[1],
                       picture.bits(), int(picture.bytesPerLine()), frame.iWidth, frame.iHeight);
    return picture;
}

void DeCode264::report(const QString& error) {
    if (delegate)
        delegate->h264DeCodeError(error);
    else
        qCWarning(lcPageLink) << error;
}

// Can be called repeatedly, as the null pointer marks the session as gone and lets
// initH264HwDecoder() create another.
void DeCode264::removeH264HwDecoder() {
    if (!mDeocderSession)
        return;
    mDeocderSession->Uninitialize();
    WelsDestroyDecoder(mDeocderSession);
    mDeocderSession = nullptr;
}

void DeCode264::releaseSliceInfo() {
    pSPS.clear();
    pPPS.clear();
    pSEI.clear();
}

// Forgets the sets too, so the next data must bring its own before a slice can be decoded.
void DeCode264::releaseH264HwDecoder() {
    removeH264HwDecoder();
    releaseSliceInfo();
}

#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

// Class operations shared by every subsystem; Tools keeps no state.
class Tools {
public:
    Tools() = delete;

    // Code pages: the encoding name of a code page number (932 Shift_JIS, 936 GB18030, 950 Big5,
    // anything else UTF-8), and text conversion in it.
    static QByteArray getCpType(int cp);
    static QString decodeText(const QByteArray& bytes, int cp);
    // Nothing when the code page cannot hold the text.
    static std::optional<QByteArray> encodeText(const QString& text, int cp);

    // Device information (ToolsDevice.cpp).
    // The hardware model identifier; platformString gives its model name, or the identifier itself
    // when it has none.
    static QString getDeviceVersion();
    static QString platformString();
    static QString getCurrentDeviceName();
    static QString deviceVersion();
    static QString getOSSystemVersion();
    // The battery level from 0 to 1; -1 when no battery reports one.
    static float getBattery();
    // "1" while the battery charges, "0" otherwise.
    static QString getBatteryState();
    // Globe.ip when it is a dotted IPv4 address, else the first IPv4 address of its name; the empty
    // text when the lookup finds none.
    static QString getIPWithHostName();
    static QString parseDomin(const QString& host);
    // The IPv4 address of the first running network interface other than loopback; "error" when none.
    static QString getIPAddress();
    // The hardware address of that interface as 12 upper-case hexadecimal digits.
    static std::optional<QString> macAddress();

    // Pictures (ToolsPicture.cpp).
    // The picture redrawn upright, given the orientation recorded with it.
    static QImage fixOrientation(const QImage& picture, QImageIOHandler::Transformations orientation);
    // Scaled down to fit the box, keeping the aspect ratio; never enlarged.
    static QImage resizeImage(const QImage& picture, const QSize& box);
    static QImage imageWithImage(const QImage& picture, const QSize& size);
    // Writes a QR code picture of the text as a PNG file to Documents/Download; false when the name
    // is not a plain file name, the text cannot be encoded or the write fails.
    static bool creatQRcode(const QString& text, const QString& imageName);

    // Screens, settings switches and the text-only toast (ToolsPage.cpp).
    // The screen the user sees: the top of the navigation stack of the application's window.
    static QWidget* getCurrentVC();
    static QWidget* getCurrentVCFrom(QWidget* controller);
    // Whether error dialogs offer the settings button ("Error_F1_key") and the close action
    // ("F2URLSetting"): false only when the key holds exactly "#invalid".
    static bool showSetting();
    static bool showSettingClose();
    // Shows the text as a short notice 1.5 s from now, for 2 s; callable from any thread.
    static void showTextToast(const QString& text);
};

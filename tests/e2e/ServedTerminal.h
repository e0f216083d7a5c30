#pragma once

#include "PageServerProcess.h"
#include "PageStreamBuilder.h"
#include "PhoneScreen.h"

#include "app/AppDelegate.h"
#include "controls/BaseNavigationController.h"
#include "core/DataRoot.h"
#include "core/RWFile.h"
#include "pagelink/ButtonEntity.h"
#include "pagelink/InputEntity.h"
#include "pagelink/SettingEntity.h"
#include "pagerunner/ViewController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// An input of the scan pages: any text up to 40 characters, the scans it takes (`bar`) and the
// symbology mask it reports (`barcode`).
inline InputEntity scanPageInput(const QString& param, int row, int bar, const QString& barcode) {
    InputEntity e;
    e.type = 1;
    e.param = param;
    e.format = 2;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    e.width = 16;
    e.len1 = 40;
    e.len2 = 1;
    e.len3 = 1;
    e.bar = bar;
    e.barcode = barcode;
    return e;
}

// A button of the test pages: ten cells wide at the second column of its row.
inline ButtonEntity pageButton(const QString& title, int kind, const QString& url, int row) {
    ButtonEntity e;
    e.type = kind;
    e.value = title;
    e.url = url;
    e.point_x = 2;
    e.point_y = row;
    e.size = 1;
    e.width = 10;
    return e;
}

// The submitting button of the scan pages: kind 6, "Send", asking for "received".
inline ButtonEntity scanPageSendButton() {
    return pageButton(QStringLiteral("Send"), 6, QStringLiteral("received"), 12);
}

// The SETTING entity that names the page's script.
inline SettingEntity scriptFile(const QString& name) {
    SettingEntity setting;
    setting.name = QStringLiteral("SCRIPTFILE");
    setting.value = name;
    return setting;
}

// The terminal as the program starts it, against the page server on loopback serving the fixture
// pages written into its folder ("index" answers the start request).
class ServedTerminal : public ::testing::Test {
protected:
    void write(const QString& name, const QByteArray& bytes) {
        ASSERT_TRUE(pages.isValid());
        QFile file(pages.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Starts the page server with its options and the terminal configured for it; controller is
    // its page controller. A start that is not the first finds no SI and stops at the dialog that
    // offers a new one. With serverGoneAtStart the server stops before the terminal starts; its
    // restart() brings it back on the port the terminal was given.
    void startTerminal(const QStringList& serverOptions = {}) {
        ASSERT_TRUE(server.start(pages.path(), serverOptions));
        if (serverGoneAtStart)
            server.stop();
        RWFile* config = RWFile::getInstance();
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("TarvoServer_ip"), QStringLiteral("127.0.0.1"));
        config->writePropertiesToFile(QStringLiteral("TarvoServer_port"), QString::number(server.port()));
        config->writePropertiesToFile(QStringLiteral("isSIFirstRun"),
                                      firstStart ? QStringLiteral("0") : QStringLiteral("1"));
        delegate.application(qApp, phoneWindowOptions());
        controller = qobject_cast<ViewController*>(delegate.navi()->widget(0));
        ASSERT_TRUE(controller);
    }

    // A page that shows only the text.
    static QByteArray textPage(const QString& value) {
        XMLEntity header;
        header.bitmap = 1;
        TextEntity text;
        text.value = value;
        text.point_x = 1;
        text.point_y = 1;
        text.size = 1;
        return PageStreamBuilder().header(header).add(text).data();
    }

    // A page script, where the terminal reads it: Documents/Download.
    static void writeScript(const char* name, const QByteArray& text) {
        const QString folder = DataRoot::documentsFolder(QStringLiteral("Download"));
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    bool firstStart = true;
    bool serverGoneAtStart = false;
    QTemporaryDir pages;
    PageServerProcess server;
    AppDelegate delegate;
    ViewController* controller = nullptr;
};

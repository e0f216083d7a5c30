#pragma once

#include "PagePicture.h"
#include "PageServerProcess.h"
#include "PageStreamBuilder.h"
#include "TerminalProgram.h"
#include "WindowDriver.h"
#include "XServer.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The Tarvo program on an X server of the test's own, against tools/pageserver serving the fixture
// pages written into its folder ("index" answers the start request). Every case ends with the
// program still running and its log free of sanitizer reports.
class DisplayTerminal : public ::testing::Test {
protected:
    // The X server's screen and the program's options; a phone-sized window on a larger screen
    // unless a case says otherwise.
    virtual QSize screenSize() const { return {800, 1000}; }
    virtual QStringList terminalOptions() const { return TerminalProgram::phoneOptions(); }

    void SetUp() override;
    void TearDown() override;

    void write(const QString& name, const QByteArray& page);
    // A file the program has as downloaded, a page script for one.
    void writeScript(const QString& name, const QByteArray& text);
    void startServer();
    // Starts the program against this port and waits for its window.
    void startTerminal(int port);
    void launch();

    // The first screenshot within the time in which this colour fills at least `pixels` pixels of the
    // area (the whole window when empty); a null image when none did.
    QImage waitForColour(const QColor& colour, const QRect& area = {}, int pixels = 50,
                         int milliseconds = 15000);
    // The first of three screenshots in a row that are alike, within the time: what shows has settled.
    QImage stillScreenshot(int milliseconds = 10000);
    // Clicks and waits for the colour the next page shows; logs and records the time between.
    bool clickToNextPage(const QPoint& at, const QColor& nextPage, const QRect& area = {});
    // The requests the server received for this page name.
    QList<QJsonObject> requestsFor(const QString& page) const;
    // Lets the program run for the time, answering whether it still does.
    bool staysUp(int milliseconds);
    // Clicks at the point, again every so often, until the condition holds: a screen still sliding
    // in, or a toast over the window, takes a click without acting on it.
    bool clickUntil(const QPoint& at, const std::function<bool()>& condition, int milliseconds = 15000);

    QTemporaryDir pages;
    XServer x;
    PageServerProcess server;
    TerminalProgram terminal;
    std::unique_ptr<WindowDriver> window;
};

// A flat button of the grid, `columns` cells wide and two rows high, whose colour finds it on
// the screen.
ButtonEntity colouredButton(int kind, const QString& url, int x, int y, int columns, const QString& colour);
// A one-row text input at a grid point, taking the characters of the format's class.
InputEntity gridInput(const QString& param, int format, int x, int y, int columns);
XMLEntity pageHeader();
// A page that shows the button, with a plain button before it that takes the page's focus look.
QByteArray pageWithButton(const ButtonEntity& button);
QByteArray pageWithButtons(const QList<ButtonEntity>& buttons);
// A page showing a wide band of the colour in its first rows (the area of colourBand), to tell on
// the screen that it shows.
QByteArray colourPage(const QString& colour);
const QRect colourBand = PagePicture::gridArea(1, 1, 20, 2);

#include "ColourCodePictures.h"
#include "PageStreamBuilder.h"
#include "ServedTerminal.h"

#include "colorcode/ColorCodePicture.h"
#include "colorcode/ColorCodeViewController.h"
#include "colorcode/ColourCodeDecoder.h"
#include "controls/Button.h"
#include "controls/Input.h"
#include "core/Globe.h"
#include "input/PageReaders.h"
#include "platform/CameraFrameSource.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

// The colour code screen against the page server: it opens by itself on a colour code input, reads
// the codes of a picture folder, and confirming plays the scan notice on the page without writing
// an input or sending a request. A colour code button opens it at once.

namespace {

class ColorCodeServed : public ServedTerminal {
protected:
    void SetUp() override {
        ColourCodeResetGlobals();
        Globe* globe = Globe::getInstall();
        globe->isCommit = false;
        globe->isHint = false;
        ASSERT_TRUE(ColourCodePictures::writeSampleFolder(pictures.path()));
        CameraFrameSource::usePictureFolder(pictures.path());
    }
    void TearDown() override { CameraFrameSource::usePictureFolder(QString()); }

    void start(bool colourInput) {
        XMLEntity header;
        header.bitmap = 2;
        PageStreamBuilder page;
        page.header(header);
        if (colourInput)
            page.add(scanPageInput(QStringLiteral("code"), 2, 5, QString()));
        page.add(scanPageInput(QStringLiteral("note"), 4, 1, QString()))
            .add(pageButton(QStringLiteral("Colour"), 123, QStringLiteral("colour"), 8))
            .add(scanPageSendButton());
        write(QStringLiteral("index"), page.data());
        startTerminal();
        controller->window()->resize(375, 667);
        controller->window()->show();
        ASSERT_TRUE(waitUntil([&] { return controller->controls().allButtons.size() == 2; }));
    }

    ColorCodeViewController* screen() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qobject_cast<ColorCodeViewController*>(delegate.navi()->currentWidget());
    }
    QStringList inputTexts() const {
        QStringList texts;
        for (QWidget* input : controller->allInputs())
            texts << qobject_cast<Input*>(input)->text();
        return texts;
    }
    void snapshot(const QString& name) {
        QCoreApplication::processEvents();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        controller->window()->grab().save(folder + QLatin1Char('/') + name);
    }

    QTemporaryDir pictures;
};

TEST_F(ColorCodeServed, TheScreenOpensOnTheColourInputAndConfirmOnlyPlaysTheNotice) {
    start(true);
    ASSERT_TRUE(waitUntil([&] { return screen() != nullptr; }));
    ColorCodeViewController* shown = screen();
    EXPECT_EQ(shown->colorCodeDelegate.data(), &controller->readers().colorCode());
    // The focus coming back to the colour input stacks no second screen.
    controller->scanColorCode();
    waitAndSeeNothing(2 * ViewController::colorCodeOpenDelayMs);
    EXPECT_EQ(delegate.navi()->count(), 2);

    ASSERT_TRUE(waitUntil([&] { return shown->totalColorcodeArray().texts().size() == 3; }, 20000));
    EXPECT_EQ(shown->totalColorcodeArray().texts(), (QStringList{"3", "7", "5"}));
    EXPECT_EQ(shown->showColorCodeTotalLabel()->text(), QStringLiteral("合计 3 个"));
    EXPECT_FALSE(shown->cameraView()->results().empty());
    snapshot(QStringLiteral("e2e-colour-code-screen.png"));

    bool noticePlayed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { noticePlayed = noticePlayed || Globe::getInstall()->isHint; });
    watch.start(1);
    shown->confirmCodeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return noticePlayed && delegate.navi()->currentWidget() == controller; }));
    // Back on the page the screen stays closed, no input took the codes and nothing was sent.
    waitAndSeeNothing(1000);
    EXPECT_EQ(delegate.navi()->currentWidget(), controller);
    EXPECT_EQ(delegate.navi()->count(), 1);
    EXPECT_EQ(inputTexts(), (QStringList{"", ""}));
    EXPECT_EQ(server.requests().size(), 1);
}

// A colour code button only opens the screen: its road sends nothing.
TEST_F(ColorCodeServed, TheColourButtonOpensTheScreenAtOnceAndSendsNothing) {
    start(false);
    ASSERT_TRUE(waitUntil([] { return !Globe::getInstall()->isCommit; }));
    controller->controls().allButtons.value(0)->click();
    ColorCodeViewController* shown = screen();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->colorCodeDelegate.data(), &controller->readers().colorCode());
    ASSERT_TRUE(waitUntil([&] { return shown->totalColorcodeArray().texts().size() == 2; }, 20000));
    EXPECT_EQ(screen(), shown);
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace

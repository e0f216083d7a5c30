#include "PageRunnerFixture.h"
#include "PageStreamBuilder.h"

#include "controls/Button.h"
#include "controls/Text.h"
#include "core/DataRoot.h"
#include "pagelink/SplashEntity.h"
#include "pagelink/TCPSocketClient.h"

#include <QDir>
#include <QFile>

namespace {

// Splash pages that move on to the cached page "next", so that no server is needed.
class SplashPages : public PageRunnerTest {
protected:
    void SetUp() override {
        PageRunnerTest::SetUp();
        globe()->batchPath = QString();
        // The generation the page server's frames announce.
        globe()->serverByteStringVision = 17;
        const QString batchs = DataRoot::documentsFolder(QStringLiteral("Batchs"));
        QDir().mkpath(batchs);
        QFile cached(batchs + QStringLiteral("/next.zqk"));
        ASSERT_TRUE(cached.open(QIODevice::WriteOnly));
        XMLEntity e;
        e.bitmap = 1;
        TextEntity next;
        next.value = QStringLiteral("Next");
        next.point_x = 1;
        next.point_y = 1;
        next.size = 1;
        cached.write(PageStreamBuilder().header(e).add(next).data());
    }

    static std::shared_ptr<SplashEntity> splash(int tenths) {
        auto e = std::make_shared<SplashEntity>();
        e->time = tenths;
        e->url = QStringLiteral("file://next");
        return e;
    }

    bool showsNext() const {
        for (const QPointer<Text>& text : controller->controls().allTexts)
            if (text && text->text() == QLatin1String("Next"))
                return true;
        return false;
    }
};

TEST_F(SplashPages, TheTimeCountsInWholeSeconds) {
    struct Case {
        int tenths;
        int notBeforeMs;
    };
    for (const Case c : {Case{0, 0}, Case{9, 0}, Case{15, 600}}) {
        arrive({header(), text(QStringLiteral("Splash")), splash(c.tenths)});
        if (c.notBeforeMs > 0) {
            EXPECT_FALSE(waitUntil([&] { return showsNext(); }, c.notBeforeMs)) << c.tenths;
        }
        EXPECT_TRUE(waitUntil([&] { return showsNext(); })) << c.tenths;
    }
}

// Back from another screen the splash starts again with its full time, the page locked meanwhile;
// more posts while it counts, or after it fired, start nothing more.
TEST_F(SplashPages, ComingBackRestartsTheSplashOnceWithTheButtonsLocked) {
    auto press = button(QStringLiteral("Go"), 2, QStringLiteral("elsewhere"));
    press->point_y = 4;
    arrive({header(), press, text(QStringLiteral("Splash")), splash(10)});
    controller->holdSplashForScreen();
    EXPECT_FALSE(waitUntil([&] { return showsNext(); }, 1300));
    for (int post = 0; post < 3; ++post)
        NotificationCenter::defaultCenter().post(globe()->ALL_FILE_DOWNLOADED_SPLASH);
    QCoreApplication::processEvents();
    ASSERT_EQ(controller->controls().allButtons.size(), 1);
    EXPECT_FALSE(controller->controls().allButtons.first()->isEnabled());
    EXPECT_TRUE(waitUntil([&] { return showsNext(); }));
    EXPECT_EQ(globe()->currentBatchPageName.get(), QStringLiteral("file://next"));
}

// A pop-up's pass belongs to the page: the splash keeps counting from the page's build.
TEST_F(SplashPages, ASubPagePopupNeitherRestartsNorDropsTheSplash) {
    auto detail = std::make_shared<SubXmlEntity>();
    detail->name = QStringLiteral("DETAIL");
    detail->dialog = 2;
    detail->bitmap = 1;
    detail->width = 16;
    detail->height = 8;
    detail->allSubEntity = {text(QStringLiteral("Inside"))};
    arrive({header(), text(QStringLiteral("Splash")), splash(15), detail});
    const QPointer<QTimer> started = controller->splashTimer;
    ASSERT_TRUE(started);
    ASSERT_TRUE(controller->showPopup(QStringLiteral("DETAIL")));
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->splashTimer, started);
    EXPECT_TRUE(globe()->hasSplash);
}

} // namespace

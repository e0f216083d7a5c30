#include "ClosedPort.h"
#include "ScriptFixture.h"

#include "pagelink/File.h"
#include "pagelink/FileEntity.h"
#include "script/JSFile.h"

namespace {

std::shared_ptr<FileEntity> fileEntity(const QString& id, int cache, const QString& name,
                                       const QString& source) {
    auto e = std::make_shared<FileEntity>();
    e->type = 1;
    e->cache = cache;
    e->entityID = id;
    e->fileName = name;
    e->fileSrc = source;
    return e;
}

// Lookups by id search every file element, by name only those still to download; each makes a
// new mirror, which reads and writes the entity, and a name that would leave the download folder
// is refused.
TEST_F(ScriptTest, FileMirrorsReadAndWriteTheEntityAndRefuseNamesOutsideTheFolder) {
    writeScript(QStringLiteral("files.js"),
                "function onload() {"
                "  var byId = page.findFileByID('f1');"
                "  var byName = page.findFileByName('d.txt');"
                "  var first = [byId.name, byId.scr, byId === page.findFileByID('f1'),"
                "    typeof page.findFileByName('q.png'), typeof page.findFileByID('none')];"
                "  byName.name = '../outside.txt';"
                "  first.push(byName.name);"
                "  byName.scr = 'get?f=2';"
                "  byName.name = 'e.txt';"
                "  page.findFileByName('e.txt').setOnFinishedListener('done');"
                "  page.putSession('loaded', first.join());"
                "}");
    const auto wanted =
        fileEntity(QStringLiteral("f1"), 2, QStringLiteral("d.txt"), QStringLiteral("get?f=1"));
    const auto listed =
        fileEntity(QStringLiteral("f2"), 0, QStringLiteral("q.png"), QStringLiteral("get?f=q"));
    // The download that follows the script finds no server.
    const ClosedPort server;
    globe()->ip = QStringLiteral("127.0.0.1");
    globe()->port = server.port();
    arrive({header(), wanted, listed, scriptSetting(QStringLiteral("files.js"))});
    ASSERT_TRUE(waitUntil([] { return !session(QStringLiteral("loaded")).isEmpty(); }));

    EXPECT_EQ(session(QStringLiteral("loaded")),
              QStringLiteral("d.txt,get?f=1,false,undefined,undefined,d.txt"));
    EXPECT_EQ(wanted->fileSrc, QStringLiteral("get?f=2"));
    EXPECT_EQ(wanted->fileName, QStringLiteral("e.txt"));
    const auto& files = controller->controls().allFiles;
    ASSERT_FALSE(files.isEmpty());
    ASSERT_TRUE(files.first()->jsFile);
    EXPECT_EQ(files.first()->jsFile->jsCallBackName, QStringLiteral("done"));
}

} // namespace

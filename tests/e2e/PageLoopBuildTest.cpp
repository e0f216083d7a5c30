#include "PageServerProcess.h"
#include "PageStreamBuilder.h"

#include "controls/BaseNavigationController.h"
#include "controls/Button.h"
#include "controls/HeaderView.h"
#include "controls/Input.h"
#include "controls/ScrollView.h"
#include "controls/Text.h"
#include "core/AppDelegate.h"
#include "core/Globe.h"
#include "core/RWFile.h"
#include "core/Tools.h"
#include "pagerunner/ViewController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TextEntity label(const QString& value, int column, int row, const QString& colour) {
    TextEntity e;
    e.value = value;
    e.point_x = column;
    e.point_y = row;
    e.size = 1;
    e.fgColor = colour;
    return e;
}

// A receiving page: body first, then its header and footer sub-pages, as the server orders them.
QByteArray receivingPage() {
    PageStreamBuilder builder;
    XMLEntity header;
    header.bitmap = 2;
    header.bgColor = QStringLiteral("#263238");
    header.fgColor = QStringLiteral("#ECEFF1");
    InputEntity quantity;
    quantity.type = 1;
    quantity.param = QStringLiteral("qty");
    quantity.point_x = 10;
    quantity.point_y = 6;
    quantity.size = 1;
    quantity.width = 12;
    quantity.focus = 3;
    ButtonEntity confirm;
    confirm.type = 6;
    confirm.value = QStringLiteral("Confirm");
    confirm.url = QStringLiteral("next");
    confirm.point_x = 2;
    confirm.point_y = 12;
    confirm.size = 1;
    confirm.width = 22;
    confirm.bgColor = QStringLiteral("#4FC3F7");
    confirm.fgColor = QStringLiteral("#102027");
    SubXmlEntity head;
    head.name = QStringLiteral("HEAD");
    head.dialog = 5;
    head.bitmap = 2;
    head.height = 2;
    head.bgColor = QStringLiteral("#1565C0");
    SubXmlEntity foot;
    foot.name = QStringLiteral("FOOT");
    foot.dialog = 5;
    foot.bitmap = 2;
    foot.height = 2;
    foot.bgColor = QStringLiteral("#37474F");
    ButtonEntity back;
    back.type = 1;
    back.value = QStringLiteral("F1 Back");
    back.url = QStringLiteral("index");
    back.point_x = 2;
    back.point_y = 1;
    back.size = 1;
    back.width = 9;
    back.bgColor = QStringLiteral("#CFD8DC");
    back.fgColor = QStringLiteral("#102027");
    builder.header(header)
        .add(label(QStringLiteral("Order PO-4817"), 2, 2, QStringLiteral("#FFD54F")))
        .add(label(QStringLiteral("Quantity"), 2, 6, QString()))
        .add(quantity)
        .add(confirm)
        .add(head)
        .add(label(QStringLiteral("Goods receipt"), 2, 1, QStringLiteral("#FFFFFF")))
        .add(foot)
        .add(back);
    return builder.data();
}

// The terminal as the program starts it, against the page server on loopback.
class PageLoopBuild : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pages.isValid());
        QFile file(pages.filePath(QStringLiteral("index")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(receivingPage());
        file.close();
        ASSERT_TRUE(server.start(pages.path()));
        RWFile* config = RWFile::getInstance();
        config->copyFile();
        config->writePropertiesToFile(QStringLiteral("TarvoServer_ip"), QStringLiteral("127.0.0.1"));
        config->writePropertiesToFile(QStringLiteral("TarvoServer_port"), QString::number(server.port()));
        config->writePropertiesToFile(QStringLiteral("isSIFirstRun"), QStringLiteral("0"));
    }

    ViewController* startTerminal() {
        delegate.application(qApp, QStringList());
        return qobject_cast<ViewController*>(delegate.navi()->widget(0));
    }

    static QString artifact(const QString& name) {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../artifacts");
        QDir().mkpath(folder);
        return QDir(folder).absoluteFilePath(name);
    }

    QTemporaryDir pages;
    PageServerProcess server;
    AppDelegate delegate;
};

TEST_F(PageLoopBuild, StartShowsTheServedPage) {
    ViewController* controller = startTerminal();
    ASSERT_TRUE(controller);
    EXPECT_EQ(delegate.navi()->topViewController(), controller);
    const PageControls& page = controller->controls();
    ASSERT_TRUE(waitUntil([&] { return page.allButtons.size() == 2; }));

    ASSERT_EQ(page.allTexts.size(), 3);
    EXPECT_EQ(page.allTexts[0]->text(), "Goods receipt");
    EXPECT_EQ(page.allTexts[2]->text(), "Quantity");
    EXPECT_EQ(page.allTexts[2]->textColor(), QColor("#ECEFF1"));
    ASSERT_EQ(page.allInputs.size(), 1);
    auto* quantity = qobject_cast<Input*>(page.allInputs.first());
    ASSERT_TRUE(quantity);
    EXPECT_EQ(quantity->pos(), QPointF(Tools::getPointx(10, 0), Tools::getPointy(6, 0)).toPoint());
    EXPECT_EQ(Globe::getInstall()->currentInput.get(), quantity);
    EXPECT_EQ(page.allButtons[1]->buttonEntity->value, "Confirm");
    EXPECT_EQ(controller->autoFunc6ButtonUrl, "next");
    ASSERT_TRUE(controller->mHeaderView);
    EXPECT_EQ(controller->contentView()->y(),
              qRound(Globe::getInstall()->ios7StartPos + Globe::getInstall()->mHeaderViewHeight));
    EXPECT_FALSE(Globe::getInstall()->mProgress.get());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first()["page"].toString(), "index");

    waitUntil([] { return false; }, 300);
    const QString path = artifact(QStringLiteral("pageloop_first_page.png"));
    ASSERT_TRUE(delegate.window()->grab().save(path));
    EXPECT_EQ(QImage(path).size(), delegate.window()->size());
}

} // namespace

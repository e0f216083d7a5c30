/*
 * These tests drive two server settings forms from typed text to its effects. The table form is
 * pushed onto the navigation stack and writes its fields when it is left. The other screen is
 * presented over the page controller and takes a field when its editing ends, or the fields
 * together on Done. The results are compared in the property file, in the shared globe() values
 * and in the widgets. Server settings are seeded and values in use are set before a form opens, so
 * that the starting texts are known.
 */
#include "FileSizeLimit.h"
#include "SettingsFixture.h"

#include "controls/AlertPanel.h"
#include "controls/GroupedTable.h"
#include "controls/ScrollView.h"
#include "controls/SettingTableCell.h"
#include "core/PlistCodec.h"
#include "core/Tools.h"
#include "pagelink/TCPSocketClient.h"
#include "platform/KeyboardNotifications.h"
#include "settings/CommSettingRules.h"
#include "settings/MenuSettingViewController.h"
#include "settings/SettingCommController.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Rules = CommSettingRules;

// Base for both forms: it seeds the server settings and offers access to the stored values and to
// the fields of the table form.
class CommForms : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        seedServerSettings();
        // Some tests check whether a settings alert was raised, so one that is already up after
        // seeding is closed first.
        if (controller->settingChangeAlert)
            controller->settingChangeAlert->close();
        // Clearing the pointer as well keeps a closed but not yet destroyed alert from being taken
        // for a new one.
        controller->settingChangeAlert.clear();
    }

    static RWFile* config() { return RWFile::getInstance(); }
    static QString stored(const char* key) {
        return config()->readSiglePropertiesFromFile(QString::fromLatin1(key)).toString();
    }
    // The row index is set before the push because it selects the form: 0 gives the server and
    // timeout fields, 1 the code pages. Pending events are then run so that the form is ready for
    // use.
    SettingCommController* openTable(int rowIndex) {
        auto* table = new SettingCommController;
        table->rowIndex = rowIndex;
        navigation->pushViewController(table, false);
        QCoreApplication::processEvents();
        return table;
    }
    // The field of a tag among the table's current rows.
    static QLineEdit* field(SettingCommController* table, int tag) {
        // Both sections are searched through the cells the table holds now. Null means that no row
        // has a field with this tag, which the code page test relies on to show that there is no
        // address field.
        for (int section = 0; section < 2; ++section)
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                auto* cell = qobject_cast<SettingTableCell*>(table->table()->cellForRow(section, row));
                if (cell && cell->textField() && cell->textField()->property("tag").toInt() == tag)
                    return cell->textField();
            }
        return nullptr;
    }
};

TEST_F(CommForms, TheTableFormOwnsTheKeyboardWhileItShows) {
    // Set to true beforehand so that the later check proves that opening the form clears it.
    globe()->isGotoContentView = true;
    SettingCommController* table = openTable(0);
    EXPECT_TRUE(globe()->isSettingComm);
    EXPECT_TRUE(globe()->isSettingKeyBoard);
    EXPECT_FALSE(globe()->isGotoContentView);
    EXPECT_EQ(globe()->settingCommController.get(), table);
    EXPECT_EQ(table->titleForHeader(0), "@TarvoServer");
    EXPECT_EQ(table->titleForHeader(1), Tools::getLocalizedString(QStringLiteral("timeout_setting")));
    EXPECT_EQ(table->table()->cellForRow(1, 1)->height(), SettingCommController::rowHeight);
    EXPECT_TRUE(field(table, Rules::ipTag)->inputMethodHints() & Qt::ImhPreferNumbers);
    EXPECT_TRUE(field(table, Rules::uploadTimeoutTag)->inputMethodHints() & Qt::ImhDigitsOnly);
    EXPECT_EQ(field(table, Rules::portTag)->text(), "9100");

    // The keyboard steps leave the Done button off while the table owns the keyboard.
    auto* done = new QWidget(navigation);
    // Any widget will do here. It makes the pointer non-null first, so the checks below show that
    // keyboardWillShow drops it and that keyboardDidedShow does not bring it back. Its parent,
    // navigation, owns it.
    globe()->mDoneButton = QPointer<QWidget>(done);
    Notification shown{KeyboardNotifications::keyboardWillShow, {}, {}};
    shown.userInfo.insert(KeyboardNotifications::keyboardHeightKey, 216);
    controller->keyboardWillShow(&shown);
    EXPECT_FALSE(globe()->mDoneButton.get());
    controller->keyboardDidedShow(shown);
    EXPECT_FALSE(globe()->mDoneButton.get());
    EXPECT_FALSE(controller->hasDoneButton);
}

TEST_F(CommForms, TheTableFormWritesChangedFieldsWithoutChecks) {
    SettingCommController* table = openTable(0);
    auto* page = qobject_cast<ScrollView*>(globe()->contentView.get());
    ASSERT_TRUE(page);
    // This height comes back below as the content height of the page, so it must be set before the
    // form is left.
    globe()->highestUI = 900;
    field(table, Rules::ipTag)->setText(QStringLiteral("nohost"));
    field(table, Rules::portTag)->setText(QStringLiteral("0"));
    // "1x" reads as 1, which is the group already in use, so it counts as unchanged and the stored
    // value stays "1". The address and the port do differ and are stored although endEditing would
    // report both.
    field(table, Rules::groupTag)->setText(QStringLiteral("1x"));
    // setText alone leaves no trace of a touch; the click is what makes this the last touched
    // field.
    QTest::mouseClick(field(table, Rules::groupTag), Qt::LeftButton);
    EXPECT_EQ(table->lastTouchedField(), field(table, Rules::groupTag));
    popToPage();
    EXPECT_EQ(stored("TarvoServer_ip"), "nohost");
    EXPECT_EQ(stored("TarvoServer_port"), "0");
    EXPECT_EQ(stored("htgroup"), "1");
    // Leaving gives the page the full screen again and takes its content height from highestUI.
    EXPECT_EQ(page->geometry(), QRect(0, 0, globe()->screenWidth, globe()->screenHight));
    EXPECT_EQ(page->contentSize().height(), 900);
    EXPECT_FALSE(globe()->isSettingKeyBoard);
    // The page controller took the written keys when it reappeared.
    EXPECT_EQ(globe()->ip.get(), "nohost");
    EXPECT_TRUE(controller->settingChangeAlert);
}

// A full disk: the typed change is told as not stored, and nothing claims that it was, neither the
// settings alert nor what the terminal reads back.
TEST_F(CommForms, AChangeTheDiskCannotTakeIsToldAndNotClaimed) {
    SettingCommController* table = openTable(0);
    QLineEdit* request = field(table, Rules::timeoutTag);
    ASSERT_TRUE(request);
    QTest::mouseClick(request, Qt::LeftButton);
    // Selecting the old text lets the typed digits replace it. Otherwise "45" would be inserted
    // into "18".
    request->selectAll();
    QTest::keyClicks(request, QStringLiteral("45"));
    ASSERT_EQ(request->text(), "45");
    {
        // The limit lasts for this block, so the write made on leaving fails while the reads that
        // follow run without it.
        const FileSizeLimit fullDisk(1);
        popToPage();
    }
    EXPECT_EQ(stored("upload_timeout_default"), "18");
    // The file is also decoded directly, so the check does not depend on what RWFile returns. If
    // decoding fails, the empty map yields an invalid value and the comparison fails too.
    QFile file(RWFile::configPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(PlistCodec::readDictionary(file.readAll())
                  .value_or(QVariantMap())[QStringLiteral("upload_timeout_default")],
              QStringLiteral("18"));
    EXPECT_EQ(globe()->timeout, 18);
    EXPECT_FALSE(controller->settingChangeAlert);
    const QString notice = Tools::getLocalizedString(QStringLiteral("setting_store_failed"));
    // The notice may appear with a delay, so the labels are polled. It is found by its text, and a
    // hidden label does not count.
    EXPECT_TRUE(waitUntil([&] {
        for (QLabel* label : navigation->findChildren<QLabel*>())
            if (label->text() == notice && label->isVisible())
                return true;
        return false;
    }));
}

TEST_F(CommForms, TheTableFormOfCodePagesWritesAChangedCodePage) {
    SettingCommController* table = openTable(1);
    auto* cell = qobject_cast<SettingTableCell*>(table->table()->cellForRow(1, 1));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(),
              Tools::getLocalizedString(QStringLiteral("setting_code_title_code")));
    EXPECT_EQ(cell->valueLabel()->text(), "UTF-8");
    EXPECT_FALSE(field(table, Rules::ipTag));
    // This form has no text field for the choice; the text of the value label on leaving is what
    // gets stored.
    qobject_cast<SettingTableCell*>(table->table()->cellForRow(0, 0))
        ->valueLabel()
        ->setText(QStringLiteral("GBK"));
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(stored("content_code"), "GBK");
    // Opening a form clears this flag, and leaving it for the page sets it again.
    EXPECT_TRUE(globe()->isGotoContentView);
}

// Adds the presented connection screen to the seeded settings. The screen is held by a QPointer
// because Done and Back destroy it themselves.
class ConnectionScreen : public CommForms {
protected:
    void SetUp() override {
        CommForms::SetUp();
        // The language field starts with this value, so it is set before the screen is built.
        globe()->commication_language = QStringLiteral("UTF-8");
        screen = new MenuSettingViewController;
        screen->present(controller);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // If the test already closed the screen, the QPointer is null and the delete does nothing.
        delete screen;
        CommForms::TearDown();
    }
    // setText does not signal the end of editing, so the handler is called directly.
    void enter(QLineEdit* field, const QString& text) const {
        field->setText(text);
        screen->inputEditDone(field);
    }
    QPushButton* toolbarButton(const QString& title) const {
        for (QPushButton* button : screen->findChildren<QPushButton*>())
            if (button->text() == title)
                return button;
        return nullptr;
    }

    QPointer<MenuSettingViewController> screen;
};

TEST_F(ConnectionScreen, EachFieldTakesEffectWhenItsPatternMatches) {
    EXPECT_EQ(screen->ip_input->text(), "10.0.0.1");
    EXPECT_EQ(screen->port_input->text(), "9100");
    EXPECT_EQ(screen->gi_input->text(), "1");
    EXPECT_EQ(screen->language_input->text(), "UTF-8");
    EXPECT_EQ(screen->gi_input->geometry(), QRect(0, 210, 320, 30));
    const struct {
        QLineEdit* field;
        const char* typed;
        const char* shown;
        const char* key;
        const char* stored;
    } cases[] = {
        {screen->ip_input, "192.168.1.300", "10.0.0.1", "TarvoServer_ip", "10.0.0.1"},
        {screen->ip_input, "localhost", "10.0.0.1", "TarvoServer_ip", "10.0.0.1"},
        {screen->ip_input, "192.168.1.30", "192.168.1.30", "TarvoServer_ip", "192.168.1.30"},
        {screen->port_input, "08000", "9100", "TarvoServer_port", "9100"},
        {screen->port_input, "10000", "9100", "TarvoServer_port", "9100"},
        {screen->port_input, "9999", "9999", "TarvoServer_port", "9999"},
        {screen->gi_input, "12345", "1", "htgroup", "1"},
        {screen->gi_input, "0042", "42", "htgroup", "0042"},
    };
    for (const auto& c : cases) {
        enter(c.field, QLatin1String(c.typed));
        EXPECT_EQ(c.field->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(stored(c.key), QLatin1String(c.stored)) << c.typed;
    }
    // The values in use are those of the last accepted row for each field.
    EXPECT_EQ(globe()->ip.get(), "192.168.1.30");
    EXPECT_EQ(globe()->port, 9999);
    EXPECT_EQ(globe()->gi, 42);
}

TEST_F(ConnectionScreen, TheLanguageChoiceSetsTheCodePageAtOnce) {
    QTest::mouseClick(screen->language_input, Qt::LeftButton);
    ASSERT_TRUE(screen->languageAlert);
    EXPECT_EQ(screen->languageAlert->actionTitles(), MenuSettingViewController::languageTitles());
    const struct {
        const char* title;
        const char* cp;
    } cases[] = {{"GB2312", "936"}, {"MS932", "932"}, {"UTF-8", "65001"}};
    for (const auto& c : cases) {
        // The list is opened anew for each choice because choosing a title closes it.
        screen->alertLanguages();
        screen->selectLanguage(QLatin1String(c.title));
        EXPECT_EQ(screen->language_input->text(), QLatin1String(c.title));
        EXPECT_EQ(stored("content_code"), QLatin1String(c.title));
        EXPECT_EQ(globe()->commication_language.get(), QLatin1String(c.title));
        EXPECT_EQ(globe()->cp.get(), QLatin1String(c.cp)) << c.title;
        // The alert may be destroyed or merely hidden; either counts as closed.
        EXPECT_FALSE(screen->languageAlert && screen->languageAlert->isVisible());
    }
}

TEST_F(ConnectionScreen, DoneRestartsTheLinkOfTheOnePageControllerAndBackOnlyCloses) {
    // The new link goes to a port of the test's own, where no server listens.
    const QString port = QString::number(noServer.port());
    // No end of editing is signalled for these four fields, so Done itself has to read them.
    screen->ip_input->setText(QStringLiteral("127.0.0.1"));
    screen->port_input->setText(port);
    screen->gi_input->setText(QStringLiteral("7"));
    screen->language_input->setText(QStringLiteral("BIG5"));
    toolbarButton(QStringLiteral("Done"))->click();
    // This carries out a pending deleteLater at once, so the guarded pointer can be checked on the
    // next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen);
    EXPECT_EQ(globe()->ip.get(), "127.0.0.1");
    EXPECT_EQ(globe()->port, noServer.port());
    EXPECT_EQ(globe()->gi, 7);
    EXPECT_EQ(globe()->code.get(), "BIG5");
    EXPECT_EQ(stored("TarvoServer_port"), port);
    EXPECT_EQ(stored("content_code"), "BIG5");
    EXPECT_EQ(TCPSocketClient::getInstall()->serverIP, "127.0.0.1");
    EXPECT_EQ(TCPSocketClient::getInstall()->serverPort, noServer.port());
    // The restart must reuse the page controller: a second one under the window would make this
    // count 2.
    EXPECT_EQ(navigation->window()->findChildren<ViewController*>().size(), 1);

    screen = new MenuSettingViewController;
    screen->present(controller);
    // The typed port must be lost on Back, so the last check still expects the port set by Done.
    screen->port_input->setText(QStringLiteral("1"));
    toolbarButton(QStringLiteral("Back"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen);
    EXPECT_EQ(globe()->port, noServer.port());
}

} // namespace

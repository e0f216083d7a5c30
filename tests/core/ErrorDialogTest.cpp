/*
 * Checks the error dialogs kind by kind: which button titles are offered, which notification a
 * press posts, and that the press closes the dialog. The fixture observes five notification names
 * with one handler that appends each arriving name to a list, and the tests compare that list
 * after a press. Tests that only read titles and texts build the dialog with make and own it,
 * while those that press buttons have it shown first. Most expected titles go through
 * Tools::getLocalizedString, so the cases name keys and not wording.
 */
#include "controls/ErrorDialog.h"
#include "controls/AlertPanel.h"
#include "core/Globe.h"
#include "core/NotificationCenter.h"
#include "core/RWFile.h"
#include "core/Tools.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString text(const char* key) {
    return Tools::getLocalizedString(QString::fromLatin1(key));
}

class ErrorDialogs : public testing::Test {
protected:
    void SetUp() override {
        // Needed before any dialog is built, since the titles depend on a stored property,
        // Error_F1_key.
        RWFile::getInstance()->copyFile();
        for (const char* name :
             {"tarvo_viewcontroller_msg_set", "tarvo_commit_msg_retry", "tarvo_commit_msg_batch",
              "tarvo_viewcontroller_msg_close", "tarvo_batch_msg_batch"})
            NotificationCenter::defaultCenter().addObserver(
                this, QString::fromLatin1(name), [this](const Notification& n) { posted << n.name; });
    }
    // The fixture itself is the observer key, so one call drops all five registrations. The
    // handler captures this, so none of them may outlive the fixture.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }

    // Presses the button and answers whether the dialog went.
    static bool press(AlertPanel* dialog, const QString& title) {
        // The click may end in the dialog's deletion. The QPointer then turns null, so the check
        // below does not touch freed memory.
        QPointer<AlertPanel> watched(dialog);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == title) {
                button->click();
                // A deleteLater waits for an event loop, and none runs here, so pending deletions
                // are delivered by hand. After that the remaining button pointers may dangle,
                // which is why the loop is left at once.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !watched || !watched->isVisible();
            }
        }
        // A fatal assertion cannot be used in a function that returns a value. This records the
        // failure, and the false fails the caller's expectation too.
        ADD_FAILURE() << "no button " << title.toStdString();
        return false;
    }

    QStringList posted;
};

// An empty posts list means that the press closes the dialog and none of the observed
// notifications arrives.
struct ButtonCase {
    int kind;
    AlertCaller caller;
    QString button;
    QStringList posts;
};

TEST_F(ErrorDialogs, EveryButtonClosesAndPostsItsNotification) {
    // The caller matters for the Batch button of kind 3: serverLink posts tarvo_commit_msg_batch,
    // batchSendScreen posts tarvo_batch_msg_batch, and none posts nothing.
    const ButtonCase cases[] = {
        {0, AlertCaller::serverLink, u"OK"_qs, {}},
        {1, AlertCaller::serverLink, text("cant_set"), {u"tarvo_viewcontroller_msg_set"_qs}},
        {1, AlertCaller::serverLink, text("cant_retry"), {u"tarvo_commit_msg_retry"_qs}},
        {2, AlertCaller::none, text("close"), {}},
        {2, AlertCaller::none, text("cant_retry"), {u"tarvo_commit_msg_retry"_qs}},
        {2, AlertCaller::none, text("cant_exit"), {}},
        {3, AlertCaller::serverLink, u"Batch"_qs, {u"tarvo_commit_msg_batch"_qs}},
        {3, AlertCaller::batchSendScreen, u"Batch"_qs, {u"tarvo_batch_msg_batch"_qs}},
        {3, AlertCaller::none, u"Batch"_qs, {}},
        {4, AlertCaller::none, text("create_new_si"), {u"tarvo_viewcontroller_msg_close"_qs}},
    };
    for (const ButtonCase& c : cases) {
        // One fixture serves the whole loop, so names from an earlier case would otherwise add up.
        posted.clear();
        AlertPanel* dialog = ErrorDialog::show(u"Title"_qs, u"Message"_qs, c.kind, c.caller, nullptr);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(press(dialog, c.button)) << c.kind << " " << c.button.toStdString();
        EXPECT_EQ(posted, c.posts) << c.kind << " " << c.button.toStdString();
    }
}

TEST_F(ErrorDialogs, ButtonsPerKind) {
    const std::pair<int, QStringList> kinds[] = {
        {0, {u"OK"_qs}},
        {1, {text("cant_set"), text("cant_retry")}},
        {2, {text("close"), text("cant_retry"), text("cant_exit")}},
        {3, {text("cant_set"), text("cant_retry"), u"Batch"_qs}},
        {4, {text("create_new_si")}},
    };
    for (const auto& [kind, buttons] : kinds) {
        std::unique_ptr<AlertPanel> dialog(
            ErrorDialog::make(u"T"_qs, u"M"_qs, kind, AlertCaller::serverLink));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->actionTitles(), buttons) << kind;
        // Kind 0 drops the message it is given: "M" goes in and an empty text comes out.
        EXPECT_EQ(dialog->message(), kind == 0 ? QString() : u"M"_qs) << kind;
    }
}

TEST_F(ErrorDialogs, SettingsButtonFollowsErrorF1Key) {
    // This value takes the cant_set button away: kind 1 goes from two titles to one, kind 3 from
    // three to two. The order of the others stays.
    RWFile::getInstance()->writePropertiesToFile(u"Error_F1_key"_qs, u"#invalid"_qs);
    std::unique_ptr<AlertPanel> one(ErrorDialog::make(u"T"_qs, u"M"_qs, 1, AlertCaller::serverLink));
    EXPECT_EQ(one->actionTitles(), QStringList{text("cant_retry")});
    std::unique_ptr<AlertPanel> three(ErrorDialog::make(u"T"_qs, u"M"_qs, 3, AlertCaller::serverLink));
    EXPECT_EQ(three->actionTitles(), (QStringList{text("cant_retry"), u"Batch"_qs}));
}

// Kinds outside 0 to 4, here 5 and -1, give a null pointer and no fallback dialog, so whoever
// calls make has to check the result.
TEST_F(ErrorDialogs, KindFourWithoutTitleAndUnknownKinds) {
    std::unique_ptr<AlertPanel> four(ErrorDialog::make(QString(), u"No SI"_qs, 4, AlertCaller::none));
    EXPECT_TRUE(four->title().isEmpty());
    EXPECT_EQ(four->message(), u"No SI"_qs);
    for (int kind : {5, -1})
        EXPECT_EQ(ErrorDialog::make(u"T"_qs, u"M"_qs, kind, AlertCaller::serverLink), nullptr);
}

TEST_F(ErrorDialogs, GlobePresentsOverTheMainPageController) {
    QWidget page;
    page.resize(375, 667);
    page.show();
    Globe::getInstall()->viewController = QPointer<QObject>(&page);
    Globe::getInstall()->showAlertDialog(u"Down"_qs, u"ErrorCode:50"_qs, 1, AlertCaller::serverLink);
    // Searching below the page proves the parent: a dialog presented elsewhere would not be found
    // among its descendants.
    auto* dialog = page.findChild<AlertPanel*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->title(), u"Down"_qs);
    EXPECT_TRUE(press(dialog, text("cant_retry")));
    EXPECT_EQ(posted, QStringList{u"tarvo_commit_msg_retry"_qs});
}

} // namespace

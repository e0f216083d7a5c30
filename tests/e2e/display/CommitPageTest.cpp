/*
 * Checks what a commit sends: a page with a letter input and a commit button goes up, typing and
 * clicks work it, and the requests recorded for "next" are counted and their keys read. The
 * fixture writes both pages, launches the terminal and waits for the button's colour, so each test
 * starts on a page that is ready. One test presses once, the other twice in quick succession.
 */
#include "DisplayTerminal.h"

namespace {

const QColor commitColour(0x20, 0x50, 0xC0);
const QColor nextColour(0x30, 0xA0, 0x40);

// An input that takes letters (format 3) and a commit button asking for "next" below it.
QByteArray commitPage() {
    return PageStreamBuilder()
        .header(pageHeader())
        .add(gridInput(QStringLiteral("param"), 3, 2, 3, 12))
        .add(colouredButton(2, QStringLiteral("next"), 2, 6, 10, commitColour.name()))
        .data();
}

class CommitPage : public DisplayTerminal {
protected:
    void SetUp() override {
        DisplayTerminal::SetUp();
        write(QStringLiteral("index"), commitPage());
        // Its colour band lies above the commit button, so that a late second press finds nothing.
        write(QStringLiteral("next"), colourPage(nextColour.name()));
        launch();
        ASSERT_FALSE(waitForColour(commitColour, commitButton).isNull()) << terminal.log().toStdString();
    }

    // Both areas repeat the columns, rows and widths given in commitPage(): 2, 3, 12 for the input
    // and 2, 6, 10 for the button. Change them together, or the clicks miss.
    const QRect input = PagePicture::gridArea(2, 3, 12, 1);
    const QRect commitButton = PagePicture::gridArea(2, 6, 10, 2);
};

TEST_F(CommitPage, TypedValueGoesWithTheCommitAndTheNextPageShows) {
    window->click(input.center());
    window->type(QStringLiteral("abc42"));
    window->saveScreenshot(QStringLiteral("display-commit-typed.png"));
    ASSERT_TRUE(clickToNextPage(commitButton.center(), nextColour, colourBand))
        << terminal.log().toStdString();
    window->saveScreenshot(QStringLiteral("display-commit-next.png"));

    const QList<QJsonObject> commits = requestsFor(QStringLiteral("next"));
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits[0]["keys"].toObject()["param"].toString(), "abc42");
    // The first request names the program with the project's version.
    const QList<QJsonObject> starts = requestsFor(QStringLiteral("index"));
    ASSERT_FALSE(starts.isEmpty());
    EXPECT_EQ(starts[0]["keys"].toObject()["_cv"].toString(), QStringLiteral("Tarvo-" TARVO_VERSION "_1"));
}

TEST_F(CommitPage, DoublePressCommitsOnce) {
    window->click(input.center());
    window->type(QStringLiteral("x1"));
    window->doubleClick(commitButton.center(), 40);
    ASSERT_FALSE(waitForColour(nextColour, colourBand).isNull()) << terminal.log().toStdString();
    // Counting as soon as the next page shows could miss a second commit still on its way, so the
    // test waits a second first.
    EXPECT_TRUE(staysUp(1000));
    window->saveScreenshot(QStringLiteral("display-double-press.png"));

    const QList<QJsonObject> commits = requestsFor(QStringLiteral("next"));
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits[0]["keys"].toObject()["param"].toString(), "x1");
    EXPECT_EQ(requestsFor(QStringLiteral("index")).size(), 1);
}

} // namespace

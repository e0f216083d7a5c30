#include "DecodedPage.h"
#include "PageSource.h"

#include "pagelink/ButtonEntity.h"
#include "pagelink/OptionEntity.h"
#include "pagelink/PrintEntity.h"
#include "pagelink/SelectEntity.h"
#include "pagelink/SplashEntity.h"
#include "pagelink/SubXmlEntity.h"
#include "pagelink/TextEntity.h"

#include <QRect>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

// The page server's sample pages as a newcomer walks them: from every page that the first page
// leads to there is a way back to it, and no two buttons of a page touch.

namespace {

constexpr int pageVersion = 17;
constexpr int halfRowsPerRow = 2;

// What the page server answers for a page name with no fixture files.
std::optional<QByteArray> servedPage(const QString& name) {
    static const QTemporaryDir noFixtures;
    const std::optional<PageSource::Fixture> answer = PageSource(noFixtures.path()).answerFor(name);
    return answer ? std::optional<QByteArray>(answer->bytes) : std::nullopt;
}

// The sample page a request for this URL shows; nothing for a sub-page, a cached page's extra
// name or a URL that is no sample page.
QString pageOf(QString url) {
    url = url.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('?'), 0, 0);
    if (url.startsWith(QLatin1String("file://")))
        url = url.mid(7);
    return !url.isEmpty() && servedPage(url) ? url : QString();
}

PageArray entitiesOf(const QString& name) {
    const std::optional<QByteArray> stream = servedPage(name);
    return stream ? decodedPage(*stream, pageVersion) : PageArray();
}

// Where the page's buttons, list options, print and splash lead.
QSet<QString> linksOf(const PageArray& page) {
    QSet<QString> links;
    const auto add = [&links](const QString& url) {
        if (const QString name = pageOf(url); !name.isEmpty())
            links.insert(name);
    };
    for (const auto& entity : page) {
        if (const auto button = std::dynamic_pointer_cast<ButtonEntity>(entity))
            add(button->url);
        else if (const auto print = std::dynamic_pointer_cast<PrintEntity>(entity))
            add(print->url);
        else if (const auto splash = std::dynamic_pointer_cast<SplashEntity>(entity))
            add(splash->url);
        else if (const auto list = std::dynamic_pointer_cast<SelectEntity>(entity))
            for (const auto& option : list->optionArrays)
                add(option->url);
    }
    return links;
}

QSet<QString> reachableFrom(const QString& start) {
    QSet<QString> seen{start};
    QList<QString> next{start};
    while (!next.isEmpty())
        for (const QString& link : linksOf(entitiesOf(next.takeFirst())))
            if (!seen.contains(link)) {
                seen.insert(link);
                next.append(link);
            }
    return seen;
}

// A button's place in cells and half rows, its right and bottom edges exclusive.
QRect placeOf(const ButtonEntity& button) {
    return QRect(button.point_x, button.point_y, std::max(button.width, 1),
                 std::max(button.height, 1) * halfRowsPerRow);
}

bool touch(const QRect& a, const QRect& b) {
    return a.adjusted(0, 0, 1, 1).intersects(b) || b.adjusted(0, 0, 1, 1).intersects(a);
}

// The buttons of a page and of each of its bars and sub-pages, one list each.
QList<QList<std::shared_ptr<ButtonEntity>>> buttonGroups(const PageArray& page) {
    QList<QList<std::shared_ptr<ButtonEntity>>> groups{{}};
    for (const auto& entity : page) {
        if (const auto button = std::dynamic_pointer_cast<ButtonEntity>(entity))
            groups.first().append(button);
        else if (const auto sub = std::dynamic_pointer_cast<SubXmlEntity>(entity))
            groups.append(buttonGroups(sub->allSubEntity.mid(1)).first());
    }
    return groups;
}

TEST(SamplePageLinks, EveryPageTheFirstOneLeadsToHasAWayBackToIt) {
    const QSet<QString> pages = reachableFrom(QStringLiteral("index"));
    for (const char* name : {"next", "more", "subpages", "select", "photo", "scan", "grid", "download"})
        EXPECT_TRUE(pages.contains(QLatin1String(name))) << name;
    for (const QString& page : pages)
        EXPECT_TRUE(reachableFrom(page).contains(QStringLiteral("index"))) << page.toStdString();
}

TEST(SamplePageLinks, NoTwoButtonsOfAPageTouch) {
    for (const QString& page : reachableFrom(QStringLiteral("index"))) {
        for (const auto& buttons : buttonGroups(entitiesOf(page)))
            for (qsizetype i = 0; i < buttons.size(); ++i)
                for (qsizetype j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(touch(placeOf(*buttons[i]), placeOf(*buttons[j])))
                        << page.toStdString() << ": " << buttons[i]->value.toStdString() << " and "
                        << buttons[j]->value.toStdString();
    }
}

TEST(SamplePageLinks, TheButtonsOfASubPageEndAboveItsBottomEdge) {
    for (const QString& page : reachableFrom(QStringLiteral("index")))
        for (const auto& entity : entitiesOf(page)) {
            const auto sub = std::dynamic_pointer_cast<SubXmlEntity>(entity);
            if (!sub || sub->dialog != 2)
                continue;
            const QRect inside(1, 1, sub->width, sub->height * halfRowsPerRow);
            const auto groups = buttonGroups(sub->allSubEntity.mid(1));
            for (const auto& button : groups.first())
                EXPECT_TRUE(inside.adjusted(0, 0, 0, -1).contains(placeOf(*button)))
                    << page.toStdString() << ": " << button->value.toStdString();
        }
}

TEST(SamplePageLinks, TheSelectListPageSaysHowToSendAChoice) {
    QStringList texts;
    for (const auto& entity : entitiesOf(QStringLiteral("select")))
        if (const auto text = std::dynamic_pointer_cast<TextEntity>(entity))
            texts << text->value;
    EXPECT_TRUE(texts.join(QLatin1Char(' ')).contains(QLatin1String("enter button on its row sends it")))
        << texts.join(QLatin1Char('|')).toStdString();
}

} // namespace

#include "BatchFileFixture.h"
#include "SamplePages.h"
#include "ServedTerminal.h"
#include "WindowPointer.h"

#include "core/DataRoot.h"
#include "core/Tools.h"
#include "pagelink/RequestFlow.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QStyleHints>

#include <gtest/gtest.h>

namespace {

// A control of the window by what it says: a text of the page, or the localised text of a key.
struct Shown {
    const char* text;
    bool localised = false;

    QString says() const {
        return localised ? Tools::getLocalizedString(QLatin1String(text)) : QString::fromUtf8(text);
    }
};

Shown key(const char* name) {
    return {name, true};
}

// A gloved double tap on a road that changes what is shown. The first tap lands on `first` after
// the taps of `reach`; what it brings shows once `brought` does, on top and taking touches.
struct Road {
    const char* name;
    // The page that answers the start request; none starts on the batch sending screen, with three
    // stored records.
    QByteArray (*startPage)();
    QList<Shown> reach;
    Shown first;
    Shown brought;
    // The pages asked for by the first tap, and by a tap on the same place well after it.
    QStringList firstAsks;
    QStringList laterAsks;
    // The page whose answer the server cuts off after its frame's first bytes.
    const char* cutAnswer = nullptr;
};

QByteArray sample(const char* name) {
    return SamplePages::page(QLatin1String(name)).value_or(QByteArray());
}

// A button that asks for "next" over the top of the page, where a screen over the page has its
// way back, and a button that opens the settings.
QByteArray settingsPage() {
    XMLEntity header;
    header.bitmap = 1;
    ButtonEntity top = pageButton(QStringLiteral("Top"), 1, QStringLiteral("next"), 1);
    top.point_x = 1;
    top.width = 18;
    top.height = 4;
    return PageStreamBuilder()
        .header(header)
        .add(top)
        .add(pageButton(QStringLiteral("Settings"), 97, QString(), 20))
        .data();
}

void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}

const Road roads[] = {
    {"a page from the server",
     [] { return sample("index"); },
     {},
     {"OK"},
     {"Scan goods"},
     {"next"},
     {"scan"}},
    {"the grid page's Send", [] { return sample("grid"); }, {}, {"Send"}, {"Grid"}, {"more"}, {"grid"}},
    {"a dialog page's OK",
     [] { return sample("more"); },
     {{"Dialog page"}},
     {"OK"},
     {"Saved. Done?"},
     {"dialog2"},
     {"more"}},
    {"a dialog page's Close",
     [] { return sample("more"); },
     {{"Dialog page"}},
     {"Close"},
     {"Swipes"},
     {},
     {"swipe"}},
    {"the batch screen's Send next",
     nullptr,
     {key("batch_send")},
     key("batch_send_next"),
     key("batch_send_next"),
     {"saved"},
     {"saved"}},
    {"the error dialog's Retry",
     [] { return sample("index"); },
     {{"OK"}},
     {"Retry"},
     {"Retry"},
     {"next"},
     {"next"},
     "next"},
    {"a settings screen's way back",
     settingsPage,
     {{"Settings"}},
     key("back_button_content"),
     {"Top"},
     {},
     {"next"}},
};

class SecondTaps : public ServedTerminal, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override {
        const Road& road = GetParam();
        if (road.startPage) {
            write(QStringLiteral("index"), road.startPage());
        } else {
            BatchFileFixture batch;
            batch.records = {"saved?qty=1&_bi=20261214070001", "saved?qty=2&_bi=20261214070002",
                             "saved?qty=3&_bi=20261214070003"};
            batch.count = 3;
            const QString batchs = DataRoot::documentsFolder(QStringLiteral("Batchs"));
            QDir().mkpath(batchs);
            QFile file(batchs + QStringLiteral("/batch.rst"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(batch.bytes());
        }
        if (road.cutAnswer)
            write(QLatin1String(road.cutAnswer) + QStringLiteral(".raw"), QByteArray::fromHex("0211"));
        startTerminal();
        window = controller->window();
        window->resize(375, 667);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // The control on top at its own middle, taking touches; its middle in the window.
    std::optional<QPoint> placeOf(const Shown& control) const {
        const QString says = control.says();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible() || !widget->isEnabled() || textOf(widget) != says)
                continue;
            const QPoint middle = widget->mapTo(window, widget->rect().center());
            const QWidget* onTop = window->childAt(middle);
            if (onTop == widget || widget->isAncestorOf(onTop))
                return middle;
        }
        return std::nullopt;
    }

    static QString textOf(const QWidget* widget) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            return label->text();
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        return button ? button->text() : QString();
    }

    QPoint waitFor(const Shown& control) {
        std::optional<QPoint> place;
        EXPECT_TRUE(waitUntil([&] { return (place = placeOf(control)).has_value(); }))
            << control.says().toStdString();
        return place.value_or(QPoint());
    }

    // The pages asked for since the server had that many requests, in their order.
    std::string askedSince(qsizetype from) const {
        QStringList pages;
        for (const QJsonObject& request : server.requests().mid(from))
            pages.append(request[QStringLiteral("page")].toString());
        return pages.join(QLatin1Char(' ')).toStdString();
    }

    // No request is in flight: whatever the last tap asked for has reached the server.
    static bool settled() { return !RequestFlow::requestOutstanding() && !Globe::getInstall()->isCommit; }

    QWidget* window = nullptr;
};

// The second tap lands 100 ms after the first, on what the first brought: the server gets the first
// tap's request alone. A tap 600 ms after that is a tap of its own and acts.
TEST_P(SecondTaps, TheSecondTapOfADoubleTapActsOnNothingTheFirstBrought) {
    const Road& road = GetParam();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    ASSERT_LT(100, interval);
    ASSERT_GT(600, interval);
    WindowPointer finger(window->windowHandle(), WindowPointer::By::Mouse);
    for (const Shown& step : road.reach) {
        finger.tap(waitFor(step));
        ASSERT_TRUE(waitUntil(settled));
    }
    const QPoint at = waitFor(road.first);
    ASSERT_TRUE(waitUntil(settled));
    const qsizetype before = server.requests().size();

    finger.tap(at);
    waitFor(road.brought);
    ASSERT_TRUE(waitUntil(settled));
    const std::string firstAsks = road.firstAsks.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(askedSince(before), firstAsks);
    finger.tapAfter(at, 100);
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_EQ(askedSince(before), firstAsks);

    finger.tapAfter(at, 600);
    const QStringList asked = road.firstAsks + road.laterAsks;
    EXPECT_TRUE(waitUntil([&] { return server.requests().size() - before >= asked.size(); }));
    EXPECT_EQ(askedSince(before), asked.join(QLatin1Char(' ')).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Roads, SecondTaps, ::testing::ValuesIn(roads), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.name);
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    return name.toStdString();
});

} // namespace

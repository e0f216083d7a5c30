/*
 * Pins how a request is sent on, parked, stored or refused, and which global flags follow it. The
 * first two tests work from tables: route() and pressTurn() get a purpose and a set of conditions,
 * refusesRequests() the conditions alone, and their answers are compared with the expected ones.
 * The fixture tests then walk a request through begin(), started(), ended() and failed() and read
 * the state kept in the shared Globe object. That state outlives a test, so it is reset around
 * each of them.
 */
#include "pagelink/RequestFlow.h"
#include "core/Globe.h"

#include <gtest/gtest.h>

namespace {

using Purpose = RequestPurpose;
using Route = RequestRoute;

// One row of the routing table. The name is printed when the row fails, since the loop runs all
// rows in a single test.
struct RouteCase {
    const char* name;
    Purpose purpose;
    const char* request;
    RequestConditions conditions;
    Route route;
};

// The values are given by position: online, behind a GPS report, batch mode. The conditions not
// listed keep their defaults, so a new member put in front of these would shift their meaning.
constexpr RequestConditions online{true, false, false};
constexpr RequestConditions onlineBehindGps{true, true, false};
constexpr RequestConditions offline{false, false, false};
constexpr RequestConditions offlineBatch{false, false, true};
constexpr RequestConditions offlineBatchBehindGps{false, true, true};

const RouteCase routeCases[] = {
    {"page online", Purpose::Page, "P1?_si=1", online, Route::Server},
    {"commit online", Purpose::Commit, "P1?_si=1&q=2", online, Route::Server},
    {"commit online in batch mode", Purpose::Commit, "P1?_si=1", {true, false, true}, Route::Server},
    {"commit offline without batch mode", Purpose::Commit, "P1?_si=1", offline, Route::Server},
    {"commit offline in batch mode", Purpose::Commit, "P1?_si=1", offlineBatch, Route::StoredAsBatchRecord},
    {"page offline in batch mode", Purpose::Page, "P1?_si=1", offlineBatch, Route::Server},
    {"online commit offline in batch mode", Purpose::OnlineCommit, "P1?_si=1&q=2", offlineBatch,
     Route::Server},
    {"page behind a GPS report", Purpose::Page, "P1?_si=1", onlineBehindGps, Route::ParkedBehindGps},
    {"commit behind a GPS report", Purpose::Commit, "P1?_si=1", onlineBehindGps, Route::ParkedBehindGps},
    {"stored commit behind a GPS report", Purpose::Commit, "P1?_si=1", offlineBatchBehindGps,
     Route::ParkedBehindGps},
    {"cache run", Purpose::CacheRun, "C1?_si=1", online, Route::CacheRun},
    {"cache run behind a GPS report", Purpose::CacheRun, "C1?_si=1", onlineBehindGps, Route::ParkedBehindGps},
    {"cached page online", Purpose::Page, "file://menu?_si=1", online, Route::CachedPage},
    {"cached page behind a GPS report", Purpose::Commit, "file://menu?_si=1", onlineBehindGps,
     Route::CachedPage},
    {"cached page offline in batch mode", Purpose::Commit, "file://menu?_si=1", offlineBatch,
     Route::CachedPage},
    {"commit online behind stored records",
     Purpose::Commit,
     "P1?_si=1&q=2",
     {.online = true, .recordsStored = true},
     Route::StoredAsBatchRecord},
    {"commit offline behind stored records",
     Purpose::Commit,
     "P1?_si=1&q=2",
     {.online = false, .recordsStored = true},
     Route::StoredAsBatchRecord},
    {"commit while stored records go out",
     Purpose::Commit,
     "P1?_si=1&q=2",
     {.online = true, .storedRecordsGoingOut = true, .recordsStored = true},
     Route::StoredAsBatchRecord},
    {"page behind stored records",
     Purpose::Page,
     "P1?_si=1",
     {.online = true, .recordsStored = true},
     Route::Server},
    {"refused value", Purpose::Commit, "url_request_illegal", online, Route::Refused},
    {"refused value behind a GPS report", Purpose::Commit, "url_request_illegal", onlineBehindGps,
     Route::Refused},
};

TEST(RequestFlow, RoutesEachRequestOneWay) {
    for (const RouteCase& c : routeCases)
        EXPECT_EQ(RequestFlow::route(c.purpose, QString::fromLatin1(c.request), c.conditions), c.route)
            << c.name;
}

// A press meets the link as it is: the page's own request refuses it, a GPS report lets its request
// wait for the report's answer, and stored records going out take it after them, but for a commit,
// which goes at once to be stored behind them. Any other request handed in is refused by a request in
// flight that is not a GPS report.
TEST(RequestFlow, APressIsTakenUnlessThePagesOwnRequestIsInFlight) {
    // turn is the answer for a press and refused the one for any other request, and they can
    // differ. While a stored record is in flight a press waits its turn, yet another request is
    // refused. Between two stored records nothing is in flight, so nothing is refused, but a press
    // still queues behind the rest. The refusal does not depend on the purpose, which
    // refusesRequests() is not given.
    const struct {
        const char* name;
        RequestPurpose purpose;
        RequestConditions conditions;
        PressTurn turn;
        bool refused;
    } cases[] = {
        {"idle", Purpose::Page, {}, PressTurn::Now, false},
        {"the page's own request in flight",
         Purpose::Commit,
         {.requestInFlight = true},
         PressTurn::Refused,
         true},
        {"a GPS report in flight",
         Purpose::Page,
         {.gpsReportInFlight = true, .requestInFlight = true},
         PressTurn::Now,
         false},
        {"a stored record in flight",
         Purpose::Page,
         {.requestInFlight = true, .storedRecordsGoingOut = true},
         PressTurn::AfterStoredRecords,
         true},
        {"between two stored records",
         Purpose::OnlineCommit,
         {.storedRecordsGoingOut = true},
         PressTurn::AfterStoredRecords,
         false},
        {"a commit while a stored record is in flight",
         Purpose::Commit,
         {.requestInFlight = true, .storedRecordsGoingOut = true},
         PressTurn::Now,
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RequestFlow::pressTurn(c.purpose, c.conditions), c.turn) << c.name;
        EXPECT_EQ(RequestFlow::refusesRequests(c.conditions), c.refused) << c.name;
    }
}

class RequestFlowState : public ::testing::Test {
protected:
    // Starts with no request in flight and nothing parked; a leftover isCommit would make the
    // first begin() park its request instead of taking it.
    void SetUp() override {
        g->isCommit = false;
        g->isSendCommenRequest = false;
        g->delayRequestUrl = QString();
    }
    // Clears the same flags again, because Globe is one object for the whole test program and a
    // request left in flight would reach later tests.
    void TearDown() override { SetUp(); }
    Globe* g = Globe::getInstall();
};

// One request at a time: the second waits, a third replaces it, and the page's own request drops
// what waited once it went out. What waited goes for what it was handed in for: a commit parked
// behind a GPS report is still the page's commit.
TEST_F(RequestFlowState, ParksWhileARequestIsInFlight) {
    EXPECT_TRUE(RequestFlow::begin(QStringLiteral("A"), Purpose::Page));
    EXPECT_TRUE(g->isCommit);
    // A is still in flight, so begin() returns false and keeps the request for later instead of
    // sending it.
    EXPECT_FALSE(RequestFlow::begin(QStringLiteral("B"), Purpose::Page));
    EXPECT_FALSE(RequestFlow::begin(QStringLiteral("C"), Purpose::OnlineCommit));
    // There is one place to wait in, so C has pushed out B, and B is lost.
    EXPECT_EQ(g->delayRequestUrl.get(), QStringLiteral("C"));

    // The order counts: as long as A is in flight, begin() on the released request would only park
    // it again.
    RequestFlow::ended();
    const std::optional<ParkedRequest> parked = RequestFlow::takeParked();
    ASSERT_TRUE(parked);
    EXPECT_EQ(parked->request, QStringLiteral("C"));
    // The purpose is kept with the text. If it were lost, C would be routed as a page and could be
    // treated differently from an online commit.
    EXPECT_EQ(parked->purpose, Purpose::OnlineCommit);
    EXPECT_TRUE(g->isSendCommenRequest) << "a released request is the page's own";
    EXPECT_TRUE(RequestFlow::begin(parked->request, parked->purpose));
    // Once the page's own request has started nothing may be left waiting, or the same request
    // could be released a second time.
    RequestFlow::started();
    EXPECT_TRUE(g->delayRequestUrl.get().isEmpty());
    EXPECT_FALSE(RequestFlow::takeParked());
}

TEST_F(RequestFlowState, ARetryRestoresWhatTheFailedRequestWasFor) {
    g->isSendGPS = true;
    g->isSendBatch = true;
    ASSERT_TRUE(RequestFlow::begin(QStringLiteral("G"), Purpose::Page));
    // These two calls turn the running flags into exception flags: isSendGPS goes down and
    // isSendingGPSException goes up, and isBatchingException goes up for the batch. The exception
    // flags are what remains to tell a retry what had failed.
    RequestFlow::failed();
    RequestFlow::backgroundRequestFailed();
    EXPECT_FALSE(g->isCommit);
    EXPECT_FALSE(g->isSendGPS);
    EXPECT_TRUE(g->isSendingGPSException);
    EXPECT_TRUE(g->isBatchingException);

    // Parked only to show that prepareRetry() drops it; the failed request takes the turn instead.
    RequestFlow::park(QStringLiteral("waiting"), Purpose::Page);
    RequestFlow::prepareRetry();
    EXPECT_TRUE(g->isSendGPS);
    EXPECT_TRUE(g->isBatching);
    EXPECT_TRUE(g->isSendingBatchData);
    EXPECT_TRUE(g->delayRequestUrl.get().isEmpty());
    // The fixture resets just three members, so the GPS and batch flags raised in this test are
    // lowered here before other tests see the shared Globe.
    for (auto* flag : {&g->isSendGPS, &g->isSendBatch, &g->isBatching, &g->isSendingBatchData,
                       &g->isSendingGPSException, &g->isBatchingException, &g->isSendBatchSuccess})
        *flag = false;
}

} // namespace

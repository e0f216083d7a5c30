/*
 * Checks the rule that decides whether a stored record may be sent, left or passed over, as a
 * plain table with no store, socket or window behind it. Each row names the road taken, a
 * situation made by one of three small builders, and the turn expected from
 * StoredRecordRoads::turn. The builders fix the usual values, so a row spells out only what
 * matters to it. The rows are independent and may stand in any order.
 */
#include "pagelink/StoredRecordRoads.h"

#include <gtest/gtest.h>

namespace {

using Phase = HeadPhase;
using Road = RecordRoad;
using Turn = RecordTurn;

// The last request was the head record, which is still stored; one that was a record already
// answered; and one that was no record.
RecordSituation head(Phase phase, bool operatorSends = false) {
    return {.phase = phase,
            .recordsStored = true,
            .operatorSends = operatorSends,
            .requestWasRecord = true,
            .requestIsHead = true};
}
// The phase speaks of the head record, not of the one already answered. So Send may go on to the
// next record from this situation, while Resend from the same one does nothing.
RecordSituation answeredRecord() {
    return {.phase = Phase::Waiting, .recordsStored = true, .requestWasRecord = true, .requestIsHead = false};
}
// The two request fields are left at their defaults. Retrying a page request passes InFlight here
// and still expects Go: a record on its way holds back only the retry of that record.
RecordSituation noRecord(Phase phase = Phase::Waiting, bool stored = true) {
    return {.phase = phase, .recordsStored = stored};
}

// Nearly every road gives Nothing while the head record is in flight. Left is no such bar to the
// check, which takes the record up again, but it makes a second Close do nothing.
TEST(StoredRecordRoads, EachRoadAsksWhereTheHeadRecordStands) {
    const struct {
        const char* name;
        Road road;
        RecordSituation situation;
        Turn turn;
    } cases[] = {
        {"the check finds records waiting", Road::Check, noRecord(), Turn::Go},
        {"the check as the record is in flight", Road::Check, head(Phase::InFlight), Turn::Nothing},
        {"the check with the batch screen or a drain dialog open", Road::Check, head(Phase::Waiting, true),
         Turn::Nothing},
        {"the check after the operator left them", Road::Check, head(Phase::Left), Turn::Go},
        {"the check with none stored", Road::Check, noRecord(Phase::Waiting, false), Turn::Nothing},
        {"send as the record is in flight", Road::Send, head(Phase::InFlight), Turn::Nothing},
        {"send the next", Road::Send, answeredRecord(), Turn::Go},
        {"send with none stored", Road::Send, noRecord(Phase::Waiting, false), Turn::Nothing},
        {"retry a failed record", Road::Resend, head(Phase::Waiting), Turn::Go},
        {"retry a refused record", Road::Resend, head(Phase::Refused), Turn::Go},
        {"retry as another road has it in flight", Road::Resend, head(Phase::InFlight), Turn::Nothing},
        {"retry a record already answered", Road::Resend, answeredRecord(), Turn::Nothing},
        {"retry a page request", Road::Resend, noRecord(Phase::InFlight), Turn::Go},
        {"store a failed record", Road::StoreFailed, head(Phase::Waiting), Turn::Leave},
        {"store a failed record as it goes again", Road::StoreFailed, head(Phase::InFlight), Turn::Nothing},
        {"store a failed commit", Road::StoreFailed, noRecord(), Turn::Go},
        {"leave waiting records", Road::Leave, head(Phase::Waiting, true), Turn::Leave},
        {"leave as the record is in flight", Road::Leave, head(Phase::InFlight, true), Turn::Nothing},
        {"leave with none stored", Road::Leave, noRecord(Phase::Waiting, false), Turn::Nothing},
        {"close a refusal", Road::Close, head(Phase::Refused), Turn::Leave},
        {"close a failed record", Road::Close, head(Phase::Waiting), Turn::Leave},
        {"close a page's message", Road::Close, noRecord(), Turn::Nothing},
        {"close once more", Road::Close, head(Phase::Left), Turn::Nothing},
    };
    // The row's name goes with a failure, since the compared turns alone would not tell which case
    // broke.
    for (const auto& c : cases)
        EXPECT_EQ(StoredRecordRoads::turn(c.road, c.situation), c.turn) << c.name;
}

} // namespace

/*
 * Decides from a snapshot of the head record what one road may do, and changes nothing itself. A
 * record in flight blocks the roads, except the resend or storing of a request that was no stored
 * record.
 */
#include "pagelink/StoredRecordRoads.h"

namespace StoredRecordRoads {

RecordTurn turn(RecordRoad road, const RecordSituation& s) {
    const bool inFlight = s.phase == HeadPhase::InFlight;
    const bool headOnHand = s.requestIsHead && !inFlight;
    switch (road) {
    case RecordRoad::Check:
        return s.recordsStored && !inFlight && !s.operatorSends ? RecordTurn::Go : RecordTurn::Nothing;
    case RecordRoad::Send:
        return s.recordsStored && !inFlight ? RecordTurn::Go : RecordTurn::Nothing;
    case RecordRoad::Resend:
        if (!s.requestWasRecord)
            return RecordTurn::Go;
        return headOnHand ? RecordTurn::Go : RecordTurn::Nothing;
    case RecordRoad::StoreFailed:
        if (!s.requestWasRecord)
            return RecordTurn::Go;
        return headOnHand ? RecordTurn::Leave : RecordTurn::Nothing;
    case RecordRoad::Leave:
        return s.recordsStored && !inFlight ? RecordTurn::Leave : RecordTurn::Nothing;
    case RecordRoad::Close:
        // A head already Left gives Nothing, so closing a second time does not leave it again.
        return headOnHand && s.phase != HeadPhase::Left ? RecordTurn::Leave : RecordTurn::Nothing;
    }
    return RecordTurn::Nothing;
}

} // namespace StoredRecordRoads

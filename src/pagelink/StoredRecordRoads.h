#pragma once

// Where the record at the head of the batch file stands.
enum class HeadPhase {
    // Stored; the next road that sends takes it.
    Waiting,
    // On the server link: only its own answer or its failure settles it.
    InFlight,
    // Answered with a message: it stays first until a retry or a leave.
    Refused,
    // The operator left it (the stored pages instead of sending, a closed failure): the terminal
    // works offline and the network check sends it again at its interval.
    Left,
};

// The roads by which stored records are sent, sent again, stored or left.
enum class RecordRoad {
    // The network check found the server.
    Check,
    // The sending loop, the batch sending screen's "Send" and "Send next", a drain dialog's
    // "Send next".
    Send,
    // The last request again: a Retry, or a resend after a failed connection.
    Resend,
    // The error dialog's "Batch", which stores the request that failed.
    StoreFailed,
    // "Batch" on the batch sending screen: the stored pages instead of sending.
    Leave,
    // "Close" on the message or the error dialog of the last request.
    Close,
};

enum class RecordTurn {
    // The road sends the head record (again), or stores its failed request.
    Go,
    // The road does nothing: another has the record in hand, it was answered, or none concerns it.
    Nothing,
    // The head stays stored, left to the network check.
    Leave,
};

// What the turn of a road depends on.
struct RecordSituation {
    HeadPhase phase = HeadPhase::Waiting;
    bool recordsStored = false;
    // The batch sending screen is open, or a drain dialog asks for the next record: the operator
    // sends the records.
    bool operatorSends = false;
    // The last request on the link was a stored record; and that record is still at the head.
    bool requestWasRecord = false;
    bool requestIsHead = false;
};

namespace StoredRecordRoads {
// A record in flight is sent by no other road, goes again only while it is at the head, and is
// never stored a second time.
RecordTurn turn(RecordRoad road, const RecordSituation& situation);
} // namespace StoredRecordRoads

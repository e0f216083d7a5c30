#pragma once

#include <QString>

// The URL a page button requests: a button URL "A;B" names the online request A and the offline
// one B; online B is kept for the error handling, offline A is the request to store in the batch.
struct ButtonUrlChoice {
    QString url;
    QString batchFileOccurException;
    // Set only by an offline choice.
    QString commitUrlInBatch;

    // Any URL but one of exactly two ";"-separated parts is used whole.
    static ButtonUrlChoice choose(const QString& buttonUrl, bool online);
};

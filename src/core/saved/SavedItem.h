#pragma once

#include "core/records/RecordKind.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vozurive {

// A doctor or location the user saved, with the last detail answer received for it, so the saved
// list can show it and its detail can be read while the service is out of reach.
struct SavedItem
{
    RecordKind kind = RecordKind::doctor;
    // The record's identifier as the service gave it.
    QString id;
    // The record's name when it was saved (shown in the list).
    QString name;
    // When it was saved, in UTC; an invalid time is taken as the time of saving.
    QDateTime savedAt;
    // The last detail answer as received (JSON text); may be empty.
    QByteArray answer;
    // When that answer was received, in UTC; invalid when there is none.
    QDateTime answeredAt;
    // Whether the user asked to be told when an earlier free appointment appears (doctors only).
    bool earlierSlotAlerts = false;
    // The earliest free appointment seen for it while those alerts are on, in UTC; invalid when none
    // was seen yet.
    QDateTime earliestSlotSeen;

    bool operator==(const SavedItem &) const = default;
};

} // namespace vozurive

#pragma once

#include "platform/sys/clock.h"

namespace vellumax {

// The age buckets of both history trees, by their position from the top: the
// oldest first, "Today" last.
enum HistoryBucket : int {
    bucket91OrMore = 0,
    bucket31To90 = 1,
    bucket15To30 = 2,
    bucket5To14 = 3,
    bucket4Days = 4,
    bucket3Days = 5,
    bucket2Days = 6,
    bucketYesterday = 7,
    bucketToday = 8,
};

// The bucket of an entry dated year-month-day, by whole calendar days before
// today; the times of day play no part. A date that is no calendar date, or
// lies after today, counts as today.
HistoryBucket bucketOf(int year, int month, int day, const sys::LocalTime& today);

}  // namespace vellumax

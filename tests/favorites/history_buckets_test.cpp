/*
 * Checks bucketOf with a table of dates, each paired with the day it is seen from. Both sides of
 * every boundary between two buckets are pinned, so a limit that moves by one day fails a row.
 * Dates that give no usable age are expected in bucketToday.
 */
#include "favorites/history_buckets.h"

#include <gtest/gtest.h>

namespace vellumax {
namespace {

TEST(HistoryBuckets, AgeCountsCalendarDays) {
    struct Case {
        sys::LocalTime today;
        int year, month, day;
        HistoryBucket bucket;
    };
    const sys::LocalTime dec15{2026, 12, 15, 8};
    // Month lengths, year ends and leap days count: from 15 December back to 16 September is 15 +
    // 30 + 31 + 14 = 90 days, the last age in bucket31To90.
    const Case cases[] = {
        {dec15, 2026, 12, 15, bucketToday},
        {dec15, 2026, 12, 14, bucketYesterday},
        {dec15, 2026, 12, 13, bucket2Days},
        {dec15, 2026, 12, 12, bucket3Days},
        {dec15, 2026, 12, 11, bucket4Days},
        {dec15, 2026, 12, 10, bucket5To14},
        {dec15, 2026, 12, 1, bucket5To14},     // 14 days
        {dec15, 2026, 11, 30, bucket15To30},   // 15 days
        {dec15, 2026, 11, 15, bucket15To30},   // 30 days
        {dec15, 2026, 11, 14, bucket31To90},   // 31 days
        {dec15, 2026, 9, 16, bucket31To90},    // 90 days
        {dec15, 2026, 9, 15, bucket91OrMore},  // 91 days
        {{2026, 1, 2}, 2026, 1, 1, bucketYesterday},
        {{2027, 1, 1}, 2026, 12, 31, bucketYesterday},
        {{2028, 3, 1}, 2028, 2, 29, bucketYesterday},
        {dec15, 2026, 12, 16, bucketToday},  // after today
        {dec15, 2026, 2, 30, bucketToday},   // no calendar date
        {dec15, 0, 0, 0, bucketToday},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bucketOf(c.year, c.month, c.day, c.today), c.bucket)
            << c.year << "-" << c.month << "-" << c.day << " seen from " << c.today.year << "-"
            << c.today.month << "-" << c.today.day;
}

}  // namespace
}  // namespace vellumax

/*
 * Sorts a date into one of nine age buckets by its distance from today in whole days.
 */
#include "favorites/history_buckets.h"

namespace vellumax {

HistoryBucket bucketOf(int year, int month, int day, const sys::LocalTime& today) {
    // The month is tested first, so daysInMonth is never asked about a month outside 1 to 12.
    if (month < 1 || month > 12 || day < 1 || day > sys::daysInMonth(year, month))
        return bucketToday;
    const std::int64_t age = sys::daysFromCivil(today.year, today.month, today.day) -
                             sys::daysFromCivil(year, month, day);
    if (age <= 0) return bucketToday;
    // Relies on the enum's order: an age of 1 gives 8 - 1 = 7, bucketYesterday, and an age of 4
    // gives 4, bucket4Days.
    if (age <= 4) return static_cast<HistoryBucket>(bucketToday - age);
    if (age <= 14) return bucket5To14;
    if (age <= 30) return bucket15To30;
    if (age <= 90) return bucket31To90;
    return bucket91OrMore;
}

}  // namespace vellumax

#include "store/entry_labels.h"

#include <gtest/gtest.h>

namespace vellumax {
namespace {

TEST(EntryLabelsTest, FormatsAndReadsBackEachEntry) {
    const sys::LocalTime when{2024, 1, 2, 15, 30, 45};
    const std::string favorite = favoriteLabel(when, "/home/anna/Budget.xlsx");
    EXPECT_EQ(favorite, "202401021530/home/anna/Budget.xlsx");
    const FavoriteEntry readFavorite = parseFavorite(favorite);
    EXPECT_EQ(readFavorite.added.year, 2024);
    EXPECT_EQ(readFavorite.added.minute, 30);
    EXPECT_EQ(readFavorite.added.second, 0);
    EXPECT_EQ(readFavorite.path, "/home/anna/Budget.xlsx");

    const std::string entry = historyLabel(when, HistoryKind::saved, "/b/Été.xlsx");
    EXPECT_EQ(entry, "202401021530451/b/Été.xlsx");
    const HistoryEntry readEntry = parseHistoryEntry(entry);
    EXPECT_EQ(readEntry.when.day, 2);
    EXPECT_EQ(readEntry.when.second, 45);
    EXPECT_EQ(readEntry.kind, '1');
    EXPECT_EQ(readEntry.path, "/b/Été.xlsx");
}

// Labels that a damaged file can hold read leniently and never split a character.
TEST(EntryLabelsTest, ReadsShortAndMalformedLabelsLeniently) {
    EXPECT_EQ(parseFavorite("2024").path, "");
    EXPECT_EQ(parseFavorite("2024").added.year, 2024);
    EXPECT_EQ(parseFavorite("").added.month, 0);
    EXPECT_EQ(parseFavorite("20240102153").path, "");
    EXPECT_EQ(parseFavorite("2024xx021530/p").added.month, 0);
    EXPECT_EQ(parseFavorite("ééééééééééééé/p").path, "é/p");
    EXPECT_EQ(parseHistoryEntry("20240102153045").kind, 0);
    EXPECT_EQ(parseHistoryEntry("20240102153045").path, "");
    EXPECT_EQ(parseHistoryEntry("202401021530459").kind, '9');
    EXPECT_EQ(parseHistoryEntry("202401021530459").path, "");
}

}  // namespace
}  // namespace vellumax

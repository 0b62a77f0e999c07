/*
 * Checks weighted random choice: items take up stretches of a range as long as their weights, and
 * a draw picks the stretch it falls in. Pick takes the draw as an argument, so limits can be
 * tested exactly, while Get draws by itself.
 */
#include "foundation/vemo/Randomizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Picker = Vemo::Randomizer<std::string>;

TEST(Randomizer, ADrawSelectsTheFirstItemWhoseRunningWeightExceedsIt) {
    Picker p;
    p.AddItem({"A", 1});
    p.AddItem({"B", 3});
    EXPECT_EQ(p.TotalWeight(), 4);
    // A covers 0 up to 1 and B covers 1 up to 4. A draw of exactly 1 does not lie below A's limit,
    // so it goes to B.
    const struct {
        float r;
        const char* expect;
    } cases[] = {{0, "A"}, {0.999f, "A"}, {1, "B"}, {3.999f, "B"}, {4, "B"} /* the very end: the last item */};
    for (const auto& c : cases) EXPECT_EQ(p.Pick(c.r), c.expect) << "r = " << c.r;
}

TEST(Randomizer, AZeroWeightItemIsReachedOnlyAsTheLastItemAtTheEndOfTheRange) {
    Picker p;
    p.AddItem({"never", 0});
    p.AddItem({"B", 2});
    p.AddItem({"tail", 0});
    EXPECT_EQ(p.Pick(0), "B");
    EXPECT_EQ(p.Pick(1.999f), "B");
    EXPECT_EQ(p.Pick(2), "tail");
    // Get draws at random, so it is repeated many times.
    for (int i = 0; i < 200; ++i) EXPECT_NE(p.Get(), "never");
}

TEST(Randomizer, RemoveItemTakesOnlyTheFirstMatchAndItsWeight) {
    Picker p;
    p.AddItem({"A", 1});
    p.AddItem({"B", 1});
    p.AddItem({"A", 5});
    p.RemoveItem("A");
    p.RemoveItem("missing");
    ASSERT_EQ(p.Items().size(), 2u);
    EXPECT_EQ(p.Items()[0].data, "B");
    EXPECT_EQ(p.Items()[1].weight, 5);
    // The weights add up to 7, and removing the first A takes off 1. The later A keeps its 5.
    EXPECT_EQ(p.TotalWeight(), 6);
}

TEST(Randomizer, AZeroTotalGivesTheDefaultValueAndNoItemsWithARestIsAnError) {
    Picker empty;
    EXPECT_EQ(empty.Get(), "");
    Vemo::Randomizer<int> numbers;
    EXPECT_EQ(numbers.Get(), 0);
    // Get returns the default value when the total is 0, but Pick with a draw and no items has
    // nothing to fall back on and throws.
    EXPECT_THROW(empty.Pick(0.5f), std::out_of_range);
}

}  // namespace

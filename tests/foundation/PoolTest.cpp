/*
 * Checks the order in which Vemo::Pool calls its four operations and which item it hands out. The
 * pool holds plain numbers, so an item can be followed by its value through the shared journal.
 * Free items wait in a bin from which Get takes the newest, making a new one only when the bin is
 * empty.
 */
#include "foundation/vemo/Pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Items are numbered as they are made; every operation is written to the journal.
struct PoolTest : ::testing::Test {
    std::vector<std::string> journal;
    int made = 0;
    // The operations are passed in the order make, get, recycle, dispose. The counter goes up
    // before it is returned, so the first item is 1.
    Vemo::Pool<int> pool{[this] {
                             journal.push_back("make" + std::to_string(++made));
                             return made;
                         },
                         [this](int& i) { journal.push_back("get" + std::to_string(i)); },
                         [this](int& i) { journal.push_back("recycle" + std::to_string(i)); },
                         [this](int& i) { journal.push_back("dispose" + std::to_string(i)); }};
    using Journal = std::vector<std::string>;
};

TEST_F(PoolTest, GetMakesWhenEmptyAndHandsBackTheLastRecycledItem) {
    EXPECT_EQ(pool.Get(), 1);
    EXPECT_EQ(pool.Get(), 2);
    pool.Recycle(1);
    pool.Recycle(2);
    EXPECT_EQ(pool.Get(), 2);
    EXPECT_EQ(pool.Get(), 1);
    // A reused item goes through get again but not through make.
    EXPECT_EQ(journal, (Journal{"make1", "get1", "make2", "get2", "recycle1", "recycle2", "get2", "get1"}));
}

TEST_F(PoolTest, FillRecyclesEachNewItemAndGetMakesMoreOnlyWhenTheyRunOut) {
    pool.Fill(0);
    // Zero and negative counts make nothing.
    pool.Fill(-2);
    EXPECT_TRUE(pool.Bin().empty());
    pool.Fill(3);
    EXPECT_EQ(pool.Bin(), (std::vector<int>{1, 2, 3}));
    for (int i = 0; i < 4; ++i) pool.Get();
    // The fourth Get finds the bin empty. Item 4 goes straight from make to get, without a recycle
    // in between.
    EXPECT_EQ(journal, (Journal{"make1", "recycle1", "make2", "recycle2", "make3", "recycle3", "get3", "get2", "get1",
                                "make4", "get4"}));
}

TEST_F(PoolTest, DisposeReleasesOnlyFreeItemsNewestFirstAndThePoolStaysUsable) {
    pool.Fill(2);
    int out = pool.Get();  // 2 is out and is not touched
    // The pool did not make 9 but takes it all the same, so the bin now holds 1 and 9.
    pool.Recycle(9);
    journal.clear();
    pool.Dispose();
    EXPECT_EQ(journal, (Journal{"dispose9", "dispose1"}));
    EXPECT_TRUE(pool.Bin().empty());
    EXPECT_EQ(out, 2);
    // Two items were made before Dispose, so the next new one is 3.
    EXPECT_EQ(pool.Get(), 3);
}

TEST(PoolContract, EveryOperationIsRequired) {
    auto make = [] { return 0; };
    auto step = [](int&) {};
    // A missing operation is refused at construction, not when it is first needed.
    EXPECT_THROW(Vemo::Pool<int>(nullptr, step, step, step), std::invalid_argument);
    EXPECT_THROW(Vemo::Pool<int>(make, step, nullptr, step), std::invalid_argument);
    EXPECT_NO_THROW(Vemo::Pool<int>(make, step, step, step));
}

}  // namespace

#include "app/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "support/TestEngine.h"

using Sticker::Events;

namespace {

class EventsTest : public ::testing::Test {
protected:
    std::vector<std::string> trace;
    testing_support::TestEngine t;
};

TEST_F(EventsTest, TheHubHasItsTwentySixEventsWithTheirArguments) {
    // Raising each once with the arguments it carries; none has a listener yet.
    Events::OPENGM()();
    Events::NEWDAY()();
    Events::ENERGYREFLASH()();
    Events::ENERGYUPDATE()(true);
    Events::ENERGYTIMEGOBY()(899);
    Events::GAMETIMEREFLASH()(120);
    Events::GAMEOVER()(false, true);
    Events::GAMETIPTIME()(2);
    Events::OVERGAMETIPTIME()();
    Events::ADDGAMETIME()(-60);
    Events::STARTGAMETIME()(false);
    Events::BUYMONTHCARD()(true);
    Events::REDFORSHOP()();
    Events::SHOWRANK()();
    Events::HIDERANK()();
    Events::SWITCHRANK()("friendButton");
    Events::SHOWDATARANK()("WORLD");
    Events::HIDEDATARANK()("FRIEND");
    Events::REFLASHINVITE()();
    Events::REFLASHSHARE()();
    Events::REFLASHSUBSCRIBE()();
    Events::REFLASHGAMECIRCLE()();
    Events::SHOWNORMAL()();
    Events::SHOWHARD()();
    Events::SHOWCOLLECTION()();
    Events::GAMETIMEACTION()(true);
    static_assert(std::is_same_v<decltype(Events::GAMEOVER()), engine::Event<bool, bool>&>);
    static_assert(std::is_same_v<decltype(Events::SHOWDATARANK()), engine::Event<const std::string&>&>);
    EXPECT_TRUE(Events::REFLASHINVITE().Empty());
}

TEST_F(EventsTest, AOneShotListenerHearsOneRaiseAndTheOthersEvery) {
    engine::Event<>::Id scroll = 0;
    scroll = Events::SHOWNORMAL().Add([&] {
        trace.push_back("scroll");
        Events::SHOWNORMAL().Remove(scroll);
    });
    Events::SHOWNORMAL().Add([&] { trace.push_back("node"); });
    Events::SHOWNORMAL()();
    Events::SHOWNORMAL()();
    EXPECT_EQ(trace, (std::vector<std::string>{"scroll", "node", "node"}));
}

TEST_F(EventsTest, ATwiceSubscribedHandlerRunsTwiceUntilOneIsRemoved) {
    int added = 0;
    auto handler = [&](int seconds) { added += seconds; };
    auto first = Events::ADDGAMETIME().Add(handler);
    Events::ADDGAMETIME().Add(handler);
    Events::ADDGAMETIME()(300);
    EXPECT_EQ(added, 600);
    Events::ADDGAMETIME().Remove(first);
    Events::ADDGAMETIME()(300);
    EXPECT_EQ(added, 900);
}

TEST_F(EventsTest, AHandlerCanRaiseTheEventItIsHandling) {
    // The in-level screen turns a time-out after a revive into a death from inside the handler.
    Events::GAMEOVER().Add([&](bool isWin, bool bDeath) {
        trace.push_back(std::string("screen ") + (bDeath ? "death" : "timeout"));
        if (!isWin && !bDeath) Events::GAMEOVER()(false, true);
    });
    Events::GAMEOVER().Add([&](bool, bool bDeath) { trace.push_back(std::string("timer ") + (bDeath ? "death" : "timeout")); });
    Events::GAMEOVER()(false, false);
    EXPECT_EQ(trace, (std::vector<std::string>{"screen timeout", "screen death", "timer death", "timer timeout"}));
}

TEST(EventsRunTest, ANewRunStartsWithNoListeners) {
    {
        testing_support::TestEngine first;
        Events::NEWDAY().Add([] {});
        EXPECT_EQ(Events::NEWDAY().Count(), 1u);
    }
    testing_support::TestEngine second;
    EXPECT_TRUE(Events::NEWDAY().Empty());
}

}  // namespace

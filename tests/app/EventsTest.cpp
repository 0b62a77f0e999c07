/*
 * Checks the game's static events by attaching listeners that write into a trace and comparing
 * that trace after the events are raised. The first test covers arguments; the others cover what
 * happens to the listener list when a handler removes itself, is added twice, or raises its own
 * event again. Listeners are called in the order they were added, and the expected traces depend
 * on it. The events are reached through static functions, so a fresh engine per test is what keeps
 * listeners of one test out of the next.
 */
#include "app/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestEngine.h"

using Sticker::Events;

namespace {

// The engine is declared last and so destroyed first, which keeps the trace alive for as long as
// listeners holding a reference to it may exist.
class EventsTest : public ::testing::Test {
protected:
    std::vector<std::string> trace;
    testing_support::TestEngine t;
};

// A listener that writes the event's name and what it carried into the trace.
std::string Text(bool b) { return b ? "true" : "false"; }
std::string Text(int i) { return std::to_string(i); }
// The quotes tell a text from a number or flag in the trace. The argument must already be a
// std::string: a bare const char* would prefer the bool overload and print "true".
std::string Text(const std::string& s) { return '"' + s + '"'; }
// Args is deduced from the event, so the argument types in its declaration choose the Text
// overloads.
template <typename... Args>
void Listen(std::vector<std::string>& trace, engine::Event<Args...>& event, std::string name) {
    // The name is captured by value because the parameter is gone when the event is raised. Each
    // argument adds a space and its text, so GAMEOVER with false and true becomes "GAMEOVER false
    // true"; without arguments only the name remains.
    event.Add([&trace, name](Args... args) {
        std::string line = name;
        ((line += " " + Text(args)), ...);
        trace.push_back(line);
    });
}

TEST_F(EventsTest, EachOfTheTwentySixEventsCarriesItsArgumentsToAListener) {
    EXPECT_TRUE(Events::REFLASHINVITE().Empty());
    Events::REFLASHINVITE()();  // nobody listens: nothing happens
    Listen(trace, Events::OPENGM(), "OPENGM");
    Listen(trace, Events::NEWDAY(), "NEWDAY");
    Listen(trace, Events::ENERGYREFLASH(), "ENERGYREFLASH");
    Listen(trace, Events::ENERGYUPDATE(), "ENERGYUPDATE");
    Listen(trace, Events::ENERGYTIMEGOBY(), "ENERGYTIMEGOBY");
    Listen(trace, Events::GAMETIMEREFLASH(), "GAMETIMEREFLASH");
    Listen(trace, Events::GAMEOVER(), "GAMEOVER");
    Listen(trace, Events::GAMETIPTIME(), "GAMETIPTIME");
    Listen(trace, Events::OVERGAMETIPTIME(), "OVERGAMETIPTIME");
    Listen(trace, Events::ADDGAMETIME(), "ADDGAMETIME");
    Listen(trace, Events::STARTGAMETIME(), "STARTGAMETIME");
    Listen(trace, Events::BUYMONTHCARD(), "BUYMONTHCARD");
    Listen(trace, Events::REDFORSHOP(), "REDFORSHOP");
    Listen(trace, Events::SHOWRANK(), "SHOWRANK");
    Listen(trace, Events::HIDERANK(), "HIDERANK");
    Listen(trace, Events::SWITCHRANK(), "SWITCHRANK");
    Listen(trace, Events::SHOWDATARANK(), "SHOWDATARANK");
    Listen(trace, Events::HIDEDATARANK(), "HIDEDATARANK");
    Listen(trace, Events::REFLASHINVITE(), "REFLASHINVITE");
    Listen(trace, Events::REFLASHSHARE(), "REFLASHSHARE");
    Listen(trace, Events::REFLASHSUBSCRIBE(), "REFLASHSUBSCRIBE");
    Listen(trace, Events::REFLASHGAMECIRCLE(), "REFLASHGAMECIRCLE");
    Listen(trace, Events::SHOWNORMAL(), "SHOWNORMAL");
    Listen(trace, Events::SHOWHARD(), "SHOWHARD");
    Listen(trace, Events::SHOWCOLLECTION(), "SHOWCOLLECTION");
    Listen(trace, Events::GAMETIMEACTION(), "GAMETIMEACTION");
    // Subscribing alone must not raise anything, so whatever the trace holds later comes from the
    // raises below.
    EXPECT_TRUE(trace.empty());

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
    // Comparing the whole trace also shows that no raise reached the listener of another event,
    // since that would add a line.
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "OPENGM", "NEWDAY", "ENERGYREFLASH", "ENERGYUPDATE true", "ENERGYTIMEGOBY 899",
                         "GAMETIMEREFLASH 120", "GAMEOVER false true", "GAMETIPTIME 2", "OVERGAMETIPTIME",
                         "ADDGAMETIME -60", "STARTGAMETIME false", "BUYMONTHCARD true", "REDFORSHOP", "SHOWRANK",
                         "HIDERANK", "SWITCHRANK \"friendButton\"", "SHOWDATARANK \"WORLD\"",
                         "HIDEDATARANK \"FRIEND\"", "REFLASHINVITE", "REFLASHSHARE", "REFLASHSUBSCRIBE",
                         "REFLASHGAMECIRCLE", "SHOWNORMAL", "SHOWHARD", "SHOWCOLLECTION", "GAMETIMEACTION true"}));
}

TEST_F(EventsTest, AOneShotListenerHearsOneRaiseAndTheOthersEvery) {
    // Declared before the lambda, which captures it by reference: the id exists only once Add has
    // returned, but the handler needs it when it runs.
    engine::Event<>::Id scroll = 0;
    scroll = Events::SHOWNORMAL().Add([&] {
        trace.push_back("scroll");
        Events::SHOWNORMAL().Remove(scroll);
    });
    Events::SHOWNORMAL().Add([&] { trace.push_back("node"); });
    Events::SHOWNORMAL()();
    Events::SHOWNORMAL()();
    // "node" follows "scroll" in the first raise, so a listener that removes itself while the
    // event runs does not make the next one be skipped.
    EXPECT_EQ(trace, (std::vector<std::string>{"scroll", "node", "node"}));
}

TEST_F(EventsTest, ATwiceSubscribedHandlerRunsTwiceUntilOneIsRemoved) {
    // Two subscriptions add 2 x 300 = 600. After one is removed, the next raise adds 300 once and
    // makes 900.
    int added = 0;
    auto handler = [&](int seconds) { added += seconds; };
    auto first = Events::ADDGAMETIME().Add(handler);
    Events::ADDGAMETIME().Add(handler);
    Events::ADDGAMETIME()(300);
    EXPECT_EQ(added, 600);
    // Removal goes by the id from Add, which is what tells two subscriptions of the same handler
    // apart.
    Events::ADDGAMETIME().Remove(first);
    Events::ADDGAMETIME()(300);
    EXPECT_EQ(added, 900);
}

TEST_F(EventsTest, AHandlerCanRaiseTheEventItIsHandling) {
    // The in-level screen turns a time-out after a revive into a death from inside the handler.
    Events::GAMEOVER().Add([&](bool isWin, bool bDeath) {
        trace.push_back(std::string("screen ") + (bDeath ? "death" : "timeout"));
        // The condition ends the recursion: the nested raise carries bDeath true, so the handler
        // does not raise a third time.
        if (!isWin && !bDeath) Events::GAMEOVER()(false, true);
    });
    Events::GAMEOVER().Add([&](bool, bool bDeath) { trace.push_back(std::string("timer ") + (bDeath ? "death" : "timeout")); });
    Events::GAMEOVER()(false, false);
    // The nested raise reaches both listeners before the outer one goes on, so the timer hears the
    // death before the time-out that caused it.
    EXPECT_EQ(trace, (std::vector<std::string>{"screen timeout", "screen death", "timer death", "timer timeout"}));
}

// Uses no fixture because it needs two engines, one after the other; the inner block ends the
// first before the second is made.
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

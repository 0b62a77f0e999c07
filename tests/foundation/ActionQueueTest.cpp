/*
 * Drives Vemo::ActionQueue one Update at a time and checks what happens in which call. The table
 * test builds named actions with Harness, whose journal records each start, update and completion
 * with the number of the call, and compares the journal with the expected one. The other tests use
 * bare actions to cover missing callbacks, a bad index and a queue cleared from inside an action.
 */
#include "foundation/vemo/ActionQueue.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Each call of Update is numbered; actions write "<call>:<name>.<what>", so a case reads as a
// sequence of calls.
struct Harness {
    Vemo::ActionQueue queue;
    Journal journal;
    int call = 0;
    // Keyed by name, so two actions with the same name in one case would share a counter.
    std::map<std::string, int> falsesLeft;

    // The callbacks capture this, so the harness must stay in place as long as its queue holds
    // them. The braces list start, update and completion test in that order.
    Vemo::ActionQueue::Action Make(const std::string& name, int falses) {
        falsesLeft[name] = falses;
        return {[this, name] { Note(name + ".start"); }, [this, name] { Note(name + ".update"); },
                [this, name] {
                    // The update callback follows only a false answer. Make("A", 2) starts in call
                    // 1, answers false and updates in calls 2 and 3, and is done in call 4.
                    if (falsesLeft[name] > 0) {
                        --falsesLeft[name];
                        return false;
                    }
                    Note(name + ".done");
                    return true;
                }};
    }
    void Note(const std::string& what) { journal.push_back(std::to_string(call) + ":" + what); }
};

struct QueueCase {
    const char* name;
    int calls;
    // Runs before the call of that number (0: before the first).
    std::map<int, std::function<void(Harness&)>> before;
    Journal expect;
};

TEST(ActionQueue, CallSequences) {
    const QueueCase cases[] = {
        {"done at once; the next starts one call after the removal",
         4,
         {{0, [](Harness& h) {
               h.queue.Enqueue(h.Make("A", 0));
               h.queue.Enqueue(h.Make("B", 0));
           }}},
         {"1:A.start", "2:A.done", "3:B.start", "4:B.done"}},
        {"false twice, then true",
         4,
         {{0, [](Harness& h) { h.queue.Enqueue(h.Make("A", 2)); }}},
         {"1:A.start", "2:A.update", "3:A.update", "4:A.done"}},
        {"inserting before the started head starts the new head, and the old head starts again later",
         5,
         {{0, [](Harness& h) { h.queue.Enqueue(h.Make("A", 0)); }},
          {2, [](Harness& h) { h.queue.Insert(0, h.Make("B", 0)); }}},
         {"1:A.start", "2:B.start", "3:B.done", "4:A.start", "5:A.done"}},
        {"Clear drops the started action and the next one starts fresh",
         3,
         {{0, [](Harness& h) { h.queue.Enqueue(h.Make("A", 5)); }},
          {2, [](Harness& h) {
               // Runs before call 2, so A, which had started, leaves no further entry, and C is
               // started by that same call.
               h.queue.Clear();
               h.queue.Enqueue(h.Make("C", 0));
           }}},
         {"1:A.start", "2:C.start", "3:C.done"}},
    };
    for (const QueueCase& c : cases) {
        Harness h;
        // The loop counts in h.call itself because Note stamps entries with it. Round 0 only runs
        // the setup and does not call Update.
        for (h.call = 0; h.call <= c.calls; ++h.call) {
            if (auto it = c.before.find(h.call); it != c.before.end()) it->second(h);
            if (h.call > 0) h.queue.Update();
        }
        EXPECT_EQ(h.journal, c.expect) << c.name;
        EXPECT_TRUE(h.queue.IsEmpty()) << c.name;
    }
}

TEST(ActionQueue, OptionalPartsMayBeMissingButTheCompletionTestMayNot) {
    Vemo::ActionQueue queue;
    queue.Update();  // empty: nothing happens
    int asked = 0;
    // The first Update only starts the action, the second asks and gets false, the third asks
    // again, gets true and removes it: three updates, two questions.
    queue.Enqueue({nullptr, nullptr, [&] { return ++asked > 1; }});
    for (int i = 0; i < 3; ++i) queue.Update();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(asked, 2);

    queue.Enqueue({});
    queue.Update();  // start: the test is not asked yet
    // Calling an empty std::function throws bad_function_call, so a missing completion test
    // surfaces at the second Update.
    EXPECT_THROW(queue.Update(), std::bad_function_call);
    EXPECT_THROW(queue.Insert(3, {}), std::out_of_range);
}

TEST(ActionQueue, ACompletionTestThatClearsTheQueueEndsCleanly) {
    Vemo::ActionQueue queue;
    // The queue is emptied while Update is still inside the head's own test. The true that follows
    // asks for the removal of an action that is already gone.
    queue.Enqueue({nullptr, nullptr, [&] {
                       queue.Clear();
                       return true;
                   }});
    queue.Update();
    queue.Update();
    EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace

/*
 * Keeps one set of event objects for the running engine and hands out references to them. Both
 * sides of a notification call the same accessor, subscribers to add a handler and senders to
 * raise, so neither needs to know the other. A new event needs a member in Hubs, an accessor here
 * and its declaration in Events, all with the same argument types.
 */
#include "app/Events.h"

#include "engine/Engine.h"

namespace Sticker {
namespace {
// The unnamed namespace keeps this type local, so other code reaches the events through the
// accessors alone.
struct Hubs {
    engine::Event<> OPENGM;
    engine::Event<> NEWDAY;
    engine::Event<> ENERGYREFLASH;
    engine::Event<bool> ENERGYUPDATE;
    engine::Event<int> ENERGYTIMEGOBY;
    engine::Event<int> GAMETIMEREFLASH;
    // Both arguments are bool, so swapping win and death still compiles; senders and handlers must
    // keep the declared order.
    engine::Event<bool, bool> GAMEOVER;
    engine::Event<int> GAMETIPTIME;
    engine::Event<> OVERGAMETIPTIME;
    engine::Event<int> ADDGAMETIME;
    engine::Event<bool> STARTGAMETIME;
    engine::Event<bool> BUYMONTHCARD;
    engine::Event<> REDFORSHOP;
    engine::Event<> SHOWRANK;
    engine::Event<> HIDERANK;
    // The text arrives by reference, so a handler that needs it after the raise must copy it.
    engine::Event<const std::string&> SWITCHRANK;
    engine::Event<const std::string&> SHOWDATARANK;
    engine::Event<const std::string&> HIDEDATARANK;
    engine::Event<> REFLASHINVITE;
    engine::Event<> REFLASHSHARE;
    engine::Event<> REFLASHSUBSCRIBE;
    engine::Event<> REFLASHGAMECIRCLE;
    engine::Event<> SHOWNORMAL;
    engine::Event<> SHOWHARD;
    engine::Event<> SHOWCOLLECTION;
    engine::Event<bool> GAMETIMEACTION;
};
// Looked up on each call instead of being cached in a static, since the current engine can change
// between runs; a reference kept from an earlier run would not reach the listeners of the new one.
Hubs& RunHubs() { return engine::Engine::Current().RunLocal<Hubs>(); }
}  // namespace

engine::Event<>& Events::OPENGM() { return RunHubs().OPENGM; }
engine::Event<>& Events::NEWDAY() { return RunHubs().NEWDAY; }
engine::Event<>& Events::ENERGYREFLASH() { return RunHubs().ENERGYREFLASH; }
engine::Event<bool>& Events::ENERGYUPDATE() { return RunHubs().ENERGYUPDATE; }
engine::Event<int>& Events::ENERGYTIMEGOBY() { return RunHubs().ENERGYTIMEGOBY; }
engine::Event<int>& Events::GAMETIMEREFLASH() { return RunHubs().GAMETIMEREFLASH; }
engine::Event<bool, bool>& Events::GAMEOVER() { return RunHubs().GAMEOVER; }
engine::Event<int>& Events::GAMETIPTIME() { return RunHubs().GAMETIPTIME; }
engine::Event<>& Events::OVERGAMETIPTIME() { return RunHubs().OVERGAMETIPTIME; }
engine::Event<int>& Events::ADDGAMETIME() { return RunHubs().ADDGAMETIME; }
engine::Event<bool>& Events::STARTGAMETIME() { return RunHubs().STARTGAMETIME; }
engine::Event<bool>& Events::BUYMONTHCARD() { return RunHubs().BUYMONTHCARD; }
engine::Event<>& Events::REDFORSHOP() { return RunHubs().REDFORSHOP; }
engine::Event<>& Events::SHOWRANK() { return RunHubs().SHOWRANK; }
engine::Event<>& Events::HIDERANK() { return RunHubs().HIDERANK; }
engine::Event<const std::string&>& Events::SWITCHRANK() { return RunHubs().SWITCHRANK; }
engine::Event<const std::string&>& Events::SHOWDATARANK() { return RunHubs().SHOWDATARANK; }
engine::Event<const std::string&>& Events::HIDEDATARANK() { return RunHubs().HIDEDATARANK; }
engine::Event<>& Events::REFLASHINVITE() { return RunHubs().REFLASHINVITE; }
engine::Event<>& Events::REFLASHSHARE() { return RunHubs().REFLASHSHARE; }
engine::Event<>& Events::REFLASHSUBSCRIBE() { return RunHubs().REFLASHSUBSCRIBE; }
engine::Event<>& Events::REFLASHGAMECIRCLE() { return RunHubs().REFLASHGAMECIRCLE; }
engine::Event<>& Events::SHOWNORMAL() { return RunHubs().SHOWNORMAL; }
engine::Event<>& Events::SHOWHARD() { return RunHubs().SHOWHARD; }
engine::Event<>& Events::SHOWCOLLECTION() { return RunHubs().SHOWCOLLECTION; }
engine::Event<bool>& Events::GAMETIMEACTION() { return RunHubs().GAMETIMEACTION; }

}  // namespace Sticker

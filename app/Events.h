#pragma once
// Game-wide notifications between screens and services that hold no references to each other:
// the level countdown, energy, the day change, the shop, the rank screen, invites and the menu
// pages. Handlers run inside the raise in subscription order; a handler may raise any event
// again, and may remove itself, without disturbing the raise in progress. Subscribers remove
// their handlers (by the id Add returned) when they go away. The hub belongs to the run: a new
// run (a test's engine) starts with no listeners.
#include <string>

#include "engine/Event.h"

namespace Sticker {

class Events {
public:
    Events() = delete;

    static engine::Event<>& OPENGM();
    static engine::Event<>& NEWDAY();
    static engine::Event<>& ENERGYREFLASH();
    // true unless the energy went down
    static engine::Event<bool>& ENERGYUPDATE();
    // seconds until the next energy point
    static engine::Event<int>& ENERGYTIMEGOBY();
    // remaining level seconds
    static engine::Event<int>& GAMETIMEREFLASH();
    // (isWin, bDeath)
    static engine::Event<bool, bool>& GAMEOVER();
    // index into Tuning::TipTime
    static engine::Event<int>& GAMETIPTIME();
    static engine::Event<>& OVERGAMETIPTIME();
    // seconds to add; negative subtracts
    static engine::Event<int>& ADDGAMETIME();
    // run (true) or stop (false) the level countdown
    static engine::Event<bool>& STARTGAMETIME();
    static engine::Event<bool>& BUYMONTHCARD();
    static engine::Event<>& REDFORSHOP();
    static engine::Event<>& SHOWRANK();
    static engine::Event<>& HIDERANK();
    // the selected tab's object name
    static engine::Event<const std::string&>& SWITCHRANK();
    // a Tuning::RANK name
    static engine::Event<const std::string&>& SHOWDATARANK();
    // a Tuning::RANK name
    static engine::Event<const std::string&>& HIDEDATARANK();
    static engine::Event<>& REFLASHINVITE();
    static engine::Event<>& REFLASHSHARE();
    static engine::Event<>& REFLASHSUBSCRIBE();
    static engine::Event<>& REFLASHGAMECIRCLE();
    static engine::Event<>& SHOWNORMAL();
    static engine::Event<>& SHOWHARD();
    static engine::Event<>& SHOWCOLLECTION();
    // the last seconds of the level are running
    static engine::Event<bool>& GAMETIMEACTION();
};

}  // namespace Sticker

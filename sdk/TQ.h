#pragma once
// The game's front door to the SDK: TQ::Init() starts it (GeneralManager calls it once when it is
// created) and each accessor hands out one SDK service. The first use of any member in a run makes
// the SDK's singletons in a fixed order: the manager, the analytics, then the preference store.
#include "sdk/TQArchiveStore.h"

namespace TiravoSDK {

class DataAnalytics;
class GravityEngine;
class RankManager;
class VoskMirelBI;
class StoragerManager;
class TQFileBase;
class TQSDKBase;
class TQSDKManager;

class TQ {
public:
    TQ() = delete;

    // Starts the SDK; a second call changes nothing.
    static void Init();

    static TQSDKManager& API();
    static DataAnalytics& Analytics();
    // The platform variant; null until Init has made it.
    static TQSDKBase* SDK();
    // The platform's file access; null until Init has made the platform variant.
    static TQFileBase* File();
    static StoragerManager& Storager();
    // The ranking service client.
    static RankManager& Rank();
    // The business-intelligence batches; dormant until its Init.
    static VoskMirelBI& MirelBI();
    // The other analytics service's hook; nothing is wired to it.
    static GravityEngine& Gravity();
    // The cloud archive store; null until the app has made it.
    static TQArchiveStore* Archives();

private:
    static void StaticInit();
};

}  // namespace TiravoSDK

#pragma once
// The cloud archive store as the SDK sees it. The store lives above the SDK (the app's StorageMgr)
// and attaches itself to TQSDKManager when it is made; the start-up chain and TQ::Archives reach
// it through here, and the preference store hands it every write through ArchivePool.
#include <functional>
#include <string>

#include "sdk/ArchivePool.h"

namespace TiravoSDK {

// Result of the start-up download; only SUCCESS and FAIL occur.
enum class TiravoSDKGetArchivesStatue { SUCCESS = 0, FAIL = 1, ISNULL = 2, ISLOCK = 3, UPLOCAL = 4 };

class TQArchiveStore : public ArchivePool {
public:
    using OnlineDataCallback = std::function<void(TiravoSDKGetArchivesStatue status, const std::string& message)>;

    // Attaches the store to the frame, pause and quit events; later calls change nothing.
    virtual void Init() = 0;
    // Uploads the pool now.
    virtual void Flash() = 0;
    // The start-up download: compares the local archive version with the login data's and, when
    // the server's is higher, downloads and applies the archive. The callback (may be empty) is
    // called exactly once, at once or when the download has ended.
    virtual void GetOnlineData(OnlineDataCallback callback) = 0;
    // Whether saved data found unreadable on the device waits for its cloud copy: the start-up
    // download then runs even where the platform does not use archives.
    virtual bool WaitsForCloudCopy() const { return false; }
};

}  // namespace TiravoSDK

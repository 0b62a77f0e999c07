#pragma once
// The menus' cache of card thumbnails as the app's start-up sees it. The menus own the cache
// (MainCardController) and register it here, so the memory-warning handler below them can empty
// it without depending on them.
namespace Sticker {

class MainCardCache {
public:
    virtual ~MainCardCache() = default;
    // Forgets every cached entry.
    virtual void ClearAllCache() = 0;

    // The cache the menus registered in this run, or null.
    static MainCardCache* Current();
    // The cache registers itself when it is made and passes null when it goes.
    static void SetCurrent(MainCardCache* cache);
};

}  // namespace Sticker

#pragma once
// Where the stage data of one level type lies among the shipped resources
// ("Levels/<levelType>/<levelPrefix><n>"), how many levels it has and whether they repeat.
// Chapters chain through `next`; level numbers count on from one chapter into the next. A chain
// must end: a chapter that is its own successor is refused when the assets are loaded.
//
// Chapters are data assets: JSON with the fields below, `next` naming the next chapter's asset path.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kvt {

class Chapter {
public:
    std::string levelType;
    std::string levelPrefix = "level_";
    std::string levelPostfix = ".txt";  // not used
    std::int32_t levelCount = 0;
    bool repeatable = false;
    std::shared_ptr<Chapter> next;
    // The asset's name, for log lines.
    std::string name;

    // The chapter asset at a resource path (with its chain), or null (logged) when it cannot be read.
    static std::shared_ptr<Chapter> Load(std::string_view path);

    std::int64_t LevelCount() const { return levelCount; }
    std::int64_t LevelCountFromAllChapters() const;
    int ChapterCount() const;
    const Chapter* GetChapter(int position) const;
    const Chapter* GetChapterByLevel(std::int64_t level) const;
    std::int64_t GetRepeatedLevel(std::int64_t level) const;
    int FindChapterIndex(const Chapter* chapter) const;
    std::int64_t GetTotalLevelsBeforeChapter(int position) const;
    std::vector<const Chapter*> GetAllChapters() const;
    // The stage data of a level; empty (logged) when it cannot be read. The variant is not used.
    std::vector<unsigned char> GetLevel(std::int64_t level, std::string_view variant = {}) const;

    std::string ToString() const;
};

}  // namespace Kvt

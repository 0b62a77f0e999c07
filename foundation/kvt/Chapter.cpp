/*
 * Reads a linked chain of level ranges from JSON assets and maps level numbers to its chapters and
 * their stage data. Load follows the successors recursively; the queries then walk from the
 * chapter they are called on, so positions and totals are relative to it. Positions count from 0,
 * levels from 1. Counting and summing run until a null successor, so they rely on a chain without
 * loops.
 */
#include "foundation/kvt/Chapter.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Saturating.h"
#include "engine/Resources.h"

namespace Kvt {

using engine::Log;
using engine::NumberText;

namespace {

std::string ChainEnds(int steps, std::string_view what) {
    return "Chapter " + NumberText::FromInt(steps) + " ends and cannot access chapter " + std::string(what);
}

// `loading` holds the paths of the chain being read, so that a loop in the data ends the chain.
std::shared_ptr<Chapter> LoadChain(std::string_view path, std::vector<std::string>& loading) {
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        Log::Error("Chapter.Load: no chapter asset at \"" + std::string(path) + "\"");
        return nullptr;
    }
    auto chapter = std::make_shared<Chapter>();
    std::string nextPath;
    try {
        // Broken JSON and a field of the wrong type both throw, so one bad value rejects the whole
        // asset; an absent field keeps its default.
        const auto json = nlohmann::json::parse(*text);
        chapter->levelType = json.value("levelType", chapter->levelType);
        chapter->levelPrefix = json.value("levelPrefix", chapter->levelPrefix);
        chapter->levelPostfix = json.value("levelPostfix", chapter->levelPostfix);
        chapter->levelCount = json.value("levelCount", chapter->levelCount);
        chapter->repeatable = json.value("repeatable", chapter->repeatable);
        if (auto it = json.find("next"); it != json.end() && !it->is_null()) nextPath = it->get<std::string>();
    } catch (const std::exception& e) {
        Log::Error("Chapter.Load: chapter asset \"" + std::string(path) + "\" is unreadable: " + e.what());
        return nullptr;
    }
    auto slash = path.rfind('/');
    chapter->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (nextPath.empty()) return chapter;
    // If A leads to B and B back to A, loading holds both paths while B is read, so B gets no
    // successor and the chain has two chapters.
    for (const std::string& p : loading)
        if (p == nextPath) {
            Log::Error("Chapter.Load: chapter \"" + std::string(path) + "\" leads back to \"" + nextPath +
                       "\"; the chain ends there");
            return chapter;
        }
    loading.push_back(nextPath);
    // An unreadable successor comes back null, which ends the chain here and keeps the chapters
    // already read.
    chapter->next = LoadChain(nextPath, loading);
    return chapter;
}

}  // namespace

std::shared_ptr<Chapter> Chapter::Load(std::string_view path) {
    std::vector<std::string> loading{std::string(path)};
    return LoadChain(path, loading);
}

std::int64_t Chapter::LevelCountFromAllChapters() const {
    std::int64_t total = 0;
    for (const Chapter* c = this; c; c = c->next.get()) total += c->levelCount;
    return total;
}

int Chapter::ChapterCount() const {
    int count = 0;
    for (const Chapter* c = this; c; c = c->next.get()) ++count;
    return count;
}

std::vector<const Chapter*> Chapter::GetAllChapters() const {
    std::vector<const Chapter*> all;
    for (const Chapter* c = this; c; c = c->next.get()) all.push_back(c);
    return all;
}

const Chapter* Chapter::GetChapter(int position) const {
    // Position 7 in a repeatable chain of three becomes 1. The remainder keeps a negative sign, so
    // -1 still reaches the check below.
    if (repeatable) position %= ChapterCount();
    if (position < 0) {
        Log::Error(ChainEnds(0, NumberText::FromInt(position)));
        return nullptr;
    }
    const Chapter* c = this;
    for (int step = 1; step <= position; ++step) {
        c = c->next.get();
        if (!c) {
            Log::Error(ChainEnds(step, NumberText::FromInt(position)));
            return nullptr;
        }
    }
    return c;
}

// Wraps a level counted from 1: with 10 levels in total, 23 gives 22 % 10 + 1 = 3, and 10 stays
// 10. A total of 0 returns the level as given, which avoids a division by zero.
std::int64_t Chapter::GetRepeatedLevel(std::int64_t level) const {
    const std::int64_t total = LevelCountFromAllChapters();
    if (total == 0) return level;
    return engine::SaturatingSub<std::int64_t>(level, 1) % total + 1;
}

// With counts of 5 and 5, level 7 passes the first chapter and stops at the second, where 5 + 5
// reaches it. Only the repeatable flag of the chapter it is called on decides about wrapping.
const Chapter* Chapter::GetChapterByLevel(std::int64_t level) const {
    if (repeatable) level = GetRepeatedLevel(level);
    if (level <= levelCount) return this;
    int position = 0;
    for (const Chapter* c = next.get(); c; c = c->next.get()) {
        ++position;
        if (GetTotalLevelsBeforeChapter(position) + c->levelCount >= level) return c;
    }
    Log::Error("Chapter " + NumberText::FromInt(ChapterCount()) + " ends and cannot access chapter after it");
    return nullptr;
}

// Compares addresses, so a chapter from a separate Load of the same asset is not found and gives
// -1.
int Chapter::FindChapterIndex(const Chapter* chapter) const {
    int position = 0;
    for (const Chapter* c = this; c; c = c->next.get(), ++position)
        if (c == chapter) return position;
    Log::Error(ChainEnds(position, chapter ? chapter->ToString() : "null"));
    return -1;
}

// Position 0 gives 0. With three chapters, position 3 logs an error yet returns the sum of all
// three, while position 4 runs off the chain and gives -1.
std::int64_t Chapter::GetTotalLevelsBeforeChapter(int position) const {
    const int count = ChapterCount();
    if (position >= count)
        Log::Error("There are only " + NumberText::FromInt(count) + " chapters, but you tried to access chapter " +
                   NumberText::FromLong(std::int64_t(position) + 1));
    std::int64_t total = 0;
    const Chapter* c = this;
    for (int i = 0; i < position; ++i) {
        if (!c) {
            Log::Error(ChainEnds(i, NumberText::FromInt(position)));
            return -1;
        }
        total += c->levelCount;
        c = c->next.get();
    }
    return total;
}

std::vector<unsigned char> Chapter::GetLevel(std::int64_t level, std::string_view) const {
    // The level goes into the file name as given; a number past the end of a repeatable chain is
    // not wrapped here.
    const std::string file = levelPrefix + NumberText::FromLong(level);
    // Both names come from the chapter asset and become a path: plain names only.
    if (!engine::Resources::IsSafeName(levelType) || !engine::Resources::IsSafeName(file)) {
        Log::Error("Chapter.GetLevel: refused level type \"" + levelType + "\" with file \"" + file + "\"");
        return {};
    }
    const std::string path = "Levels/" + levelType + "/" + file;
    if (auto bytes = engine::Resources::LoadBytes(path)) return *bytes;
    Log::Error("Chapter.GetLevel: no stage data at \"" + path + "\"");
    return {};
}

std::string Chapter::ToString() const { return name + " (Kvt.Chapter)"; }

}  // namespace Kvt

/*
 * Checks chapters as a linked chain of level counts, and the loading of chapters and stage files
 * from a content folder. The first fixture builds three chapters in memory and asks the head for
 * counts, positions and level lookups. The second writes small assets into a temporary folder,
 * starts an engine on it and loads them back. Both capture the log, because a failed lookup is
 * told by its message as well as by its null or empty result.
 */
#include "foundation/kvt/Chapter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "support/TestEngine.h"

using Kvt::Chapter;

namespace {

// Takes the following chapter as an argument, so a chain is built from its end towards its head,
// and each chapter shares ownership of the next.
std::shared_ptr<Chapter> Make(std::string name, int count, std::shared_ptr<Chapter> next = nullptr) {
    auto c = std::make_shared<Chapter>();
    c->name = std::move(name);
    c->levelType = "main";
    c->levelCount = count;
    c->next = std::move(next);
    return c;
}

// A → B → C with 3, 5 and 2 levels.
class ChapterChainTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the last chapter must come first:
    // b takes c, and a takes b.
    std::shared_ptr<Chapter> c = Make("C", 2);
    std::shared_ptr<Chapter> b = Make("B", 5, c);
    std::shared_ptr<Chapter> a = Make("A", 3, b);
    engine::LogCapture log;
};

TEST_F(ChapterChainTest, CountsWalkTheWholeChain) {
    EXPECT_EQ(a->LevelCount(), 3);
    EXPECT_EQ(a->LevelCountFromAllChapters(), 10);
    EXPECT_EQ(b->LevelCountFromAllChapters(), 7);
    EXPECT_EQ(a->ChapterCount(), 3);
    EXPECT_EQ(a->GetAllChapters(), (std::vector<const Chapter*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(a->GetTotalLevelsBeforeChapter(0), 0);
    // The position counts from 0 and the chapter at it is left out: 3 + 5 = 8 levels come before
    // C.
    EXPECT_EQ(a->GetTotalLevelsBeforeChapter(2), 8);
    EXPECT_EQ(a->FindChapterIndex(a.get()), 0);
    EXPECT_EQ(a->FindChapterIndex(c.get()), 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ChapterChainTest, LevelsMapToTheirChapter) {
    // The rows sit on the borders: A holds levels 1 to 3, B 4 to 8 and C 9 to 10. With repeating
    // on, level 14 wraps to 4 and so falls in B, and 21 wraps to 1 and falls in A.
    const struct {
        bool repeatable;
        std::int64_t level;
        const Chapter* chapter;
    } cases[] = {
        {false, 1, a.get()}, {false, 3, a.get()}, {false, 4, b.get()}, {false, 8, b.get()},
        {false, 9, c.get()}, {false, 10, c.get()}, {false, 11, nullptr},
        {true, 11, a.get()}, {true, 14, b.get()}, {true, 20, c.get()}, {true, 21, a.get()},
    };
    for (const auto& k : cases) {
        // Only the head of the chain is marked as repeatable, and that is enough for the whole
        // chain to repeat.
        a->repeatable = k.repeatable;
        EXPECT_EQ(a->GetChapterByLevel(k.level), k.chapter) << k.level << (k.repeatable ? " repeatable" : "");
    }
    // One entry for the whole table: level 11 without repeating is the only row that runs off the
    // end.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Chapter 3 ends and cannot access chapter after it"});
}

TEST_F(ChapterChainTest, RepeatedLevelsWrapAroundTheChain) {
    // From level 1 on the result is (level - 1) % 10 + 1, so 14 gives 13 % 10 + 1 = 4 and 20 gives
    // 10, not 0. Zero and -1 come back as they are. For the two extreme levels the expected values
    // work out to 7 and -7.
    const struct {
        std::int64_t level, wrapped;
    } cases[] = {{1, 1}, {10, 10}, {11, 1}, {14, 4}, {20, 10}, {21, 1}, {0, 0}, {-1, -1},
                 // levels from a tampered save, at the ends of the type
                 {INT64_MAX, (INT64_MAX - 1) % 20 + 1}, {INT64_MIN, INT64_MIN % 20 + 1}};
    for (const auto& k : cases) EXPECT_EQ(a->GetRepeatedLevel(k.level), k.wrapped) << k.level;
    Chapter empty;
    EXPECT_EQ(empty.GetRepeatedLevel(7), 7);
}

TEST_F(ChapterChainTest, PositionsPastTheEndLogTheStepsTaken) {
    EXPECT_EQ(a->GetChapter(0), a.get());
    EXPECT_EQ(a->GetChapter(2), c.get());
    // The message names the chapters walked before the end and the position asked for, so the
    // negative position, which takes no step, reports 0.
    EXPECT_EQ(a->GetChapter(3), nullptr);
    EXPECT_EQ(a->GetChapter(5), nullptr);
    EXPECT_EQ(a->GetChapter(-1), nullptr);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Chapter 3 ends and cannot access chapter 3",
                                                     "Chapter 3 ends and cannot access chapter 5",
                                                     "Chapter 0 ends and cannot access chapter -1"}));
    // Positions now wrap by the number of chapters: 4 % 3 = 1 is B and 3 % 3 = 0 is A, with
    // nothing logged.
    a->repeatable = true;
    log.Clear();
    EXPECT_EQ(a->GetChapter(4), b.get());
    EXPECT_EQ(a->GetChapter(3), a.get());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ChapterChainTest, CountsBeforeAPositionPastTheEnd) {
    // One past the last chapter is still accepted and gives the total, 3 + 5 + 2 = 10; the
    // position after that gives -1.
    EXPECT_EQ(a->GetTotalLevelsBeforeChapter(3), 10);
    EXPECT_EQ(a->GetTotalLevelsBeforeChapter(4), -1);
    auto texts = log.Texts();
    // An ASSERT, since the lines below index into the list and must not run if it is shorter.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "There are only 3 chapters, but you tried to access chapter 4");
    EXPECT_EQ(texts[1], "There are only 3 chapters, but you tried to access chapter 5");
    EXPECT_EQ(texts[2], "Chapter 3 ends and cannot access chapter 4");
}

TEST_F(ChapterChainTest, AChapterOutsideTheChainHasNoIndex) {
    auto stray = Make("Stray", 1);
    // The search only goes forward. A lies before B, so it is not found, and the message counts
    // the two chapters from B on.
    EXPECT_EQ(b->FindChapterIndex(a.get()), -1);
    EXPECT_EQ(a->FindChapterIndex(stray.get()), -1);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Chapter 2 ends and cannot access chapter A (Kvt.Chapter)",
                                                     "Chapter 3 ends and cannot access chapter Stray (Kvt.Chapter)"}));
}

// Chapter assets and stage files in a content folder of the test's own.
class ChapterAssetTest : public ::testing::Test {
protected:
    // The engine is made in the body, when the folder, clock and log already exist. It is also the
    // last member, so it goes first on teardown, while the clock it was given by pointer is still
    // alive.
    ChapterAssetTest() {
        engine::EngineOptions o;
        o.clock = &clock;
        o.dataDir = dir.File("data");
        o.contentDir = dir.path();
        eng = std::make_unique<engine::Engine>(o);
    }
    // Creates the folders on the way before writing, and writes in binary so that the bytes of a
    // stage file arrive unchanged.
    void Put(const std::string& relative, const std::string& text) {
        const auto path = std::filesystem::path(dir.path()) / "resources" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    testing_support::TempDir dir;
    engine::SimClock clock;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(ChapterAssetTest, GetLevelReadsTheStageFileOfTheLevel) {
    // The length is given because the data ends in a zero byte, at which a plain C string would
    // stop. The literal is split after \x04 because B is a hex digit and would otherwise become
    // part of the escape.
    Put("Levels/main/level_12.bytes", std::string("\x04" "Book\0", 6));
    Chapter chapter;
    chapter.levelType = "main";
    EXPECT_EQ(chapter.GetLevel(12, "any"), (std::vector<unsigned char>{4, 'B', 'o', 'o', 'k', 0}));
    EXPECT_TRUE(chapter.GetLevel(13).empty());
    EXPECT_TRUE(log.Contains("no stage data at \"Levels/main/level_13\""));
}

TEST_F(ChapterAssetTest, NamesFromTheAssetThatWouldLeaveTheFolderLoadNothing) {
    Put("secret.bytes", "x");
    Put("Levels/main/level_1.bytes", "x");
    const struct {
        const char* type;
        const char* prefix;
    } cases[] = {{"..", "secret"}, {"main/..", "level_"}, {"", "../../secret"}, {"main", "../level_"},
                 {"main\\x", "level_"}, {"/etc", "level_"}};
    for (const auto& k : cases) {
        Chapter chapter;
        chapter.levelType = k.type;
        chapter.levelPrefix = k.prefix;
        // Emptied for each row, so a refusal from an earlier row cannot satisfy the check for this
        // one.
        log.Clear();
        EXPECT_TRUE(chapter.GetLevel(1).empty()) << k.type << " " << k.prefix;
        // A missing file also gives an empty result, so only this message shows that the name was
        // turned down.
        EXPECT_TRUE(log.Contains("Chapter.GetLevel: refused")) << k.type << " " << k.prefix;
    }
}

TEST_F(ChapterAssetTest, ChainsLoadFromAssetsAndALoopEndsTheChain) {
    // One leads to Two and Two back to One, so following the links without a check would not come
    // to an end.
    Put("Chapters/One.json", R"({"levelType": "main", "levelCount": 3, "next": "Chapters/Two"})");
    Put("Chapters/Two.json", R"({"levelType": "main2", "levelPrefix": "stage_", "levelCount": 2,
                                 "repeatable": true, "next": "Chapters/One"})");
    auto one = Chapter::Load("Chapters/One");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->name, "One");
    // One's asset gives neither prefix nor postfix, so these are the defaults; Two overrides the
    // prefix.
    EXPECT_EQ(one->levelPrefix, "level_");
    EXPECT_EQ(one->levelPostfix, ".txt");
    ASSERT_NE(one->next, nullptr);
    EXPECT_EQ(one->next->levelPrefix, "stage_");
    EXPECT_TRUE(one->next->repeatable);
    // The link that would close the loop is left null, so the walk over all chapters ends after 3
    // + 2 = 5 levels.
    EXPECT_EQ(one->next->next, nullptr);
    EXPECT_EQ(one->LevelCountFromAllChapters(), 5);
    EXPECT_TRUE(log.Contains("leads back to \"Chapters/One\""));
}

TEST_F(ChapterAssetTest, UnreadableAssetsLoadNothing) {
    Put("Chapters/Bad.json", R"({"levelCount": "three"})");
    Put("Chapters/Broken.json", "{");
    EXPECT_EQ(Chapter::Load("Chapters/Bad"), nullptr);
    EXPECT_EQ(Chapter::Load("Chapters/Broken"), nullptr);
    EXPECT_EQ(Chapter::Load("Chapters/Missing"), nullptr);
    // One message for each asset: a count of the wrong type, text that is not JSON, and a file
    // that does not exist.
    EXPECT_EQ(log.Count("Chapter.Load:"), 3);
}

}  // namespace

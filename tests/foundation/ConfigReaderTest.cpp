/*
 * Checks the table and JSON readers of ConfigReader. The same kind of comma-separated text, a
 * title line and two note lines before the data, goes through three parsers that differ in
 * strictness. ParseConfig skips odd lines and turns unreadable numbers into zero, ParseToList
 * returns the cells as text by title, and ParseByAttribute gives up the whole table at a fault.
 * The row types below tell the parsers which title belongs to which member.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/framework/ConfigReader.h"
#include "support/TestEngine.h"

using namespace TiravoFramework;

namespace {

// A row of the level-time table, and one with every column type.
struct TimeRow {
    std::int32_t levelIndex = 0;
    std::int32_t levelTime = 0;
    std::string levelMode;
    static std::vector<CsvColumn<TimeRow>> CsvColumns() {
        return {{"levelIndex", &TimeRow::levelIndex}, {"levelTime", &TimeRow::levelTime}, {"levelMode", &TimeRow::levelMode}};
    }
};

struct Typed {
    // The numbers start at -7 and the text at "unset", values that differ from the zero of an
    // unreadable cell, so a test can tell a converted member from one that was left alone.
    std::int32_t i = -7;
    float f = -7;
    bool b = false;
    std::string s = "unset";
    static std::vector<CsvColumn<Typed>> CsvColumns() { return {{"i", &Typed::i}, {"f", &Typed::f}, {"b", &Typed::b}, {"s", &Typed::s}}; }
    // Leaves out f on purpose of the test below, and routes s through a function whose angle
    // brackets prove that it was called.
    static std::vector<CsvField<Typed>> CsvFields() {
        return {CsvField<Typed>::Of("i", &Typed::i), CsvField<Typed>::Of("b", &Typed::b),
                CsvField<Typed>::Custom<std::string>("s", &Typed::s, [](Typed&, const std::string& cell) { return "<" + cell + ">"; })};
    }
};

TEST(ConfigReaderTest, ParseConfigReadsDeclaredColumnsAndSkipsShortTablesAndOtherWidths) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<int, int>> rows;  // levelIndex, levelTime
    };
    // The first three lines that are not blank are titles and notes. In the row with blank lines,
    // "1,120" is therefore the second note, and only "2,60" is data.
    const Case cases[] = {
        {"titles and two notes only", "levelIndex,levelTime\nint,int\nnote,note\n", {}},
        {"a line of another width is skipped", "levelIndex,levelTime\nint,int\nnote,note\n1,120\n2\n3,4,5\n", {{1, 120}}},
        {"blank lines are dropped before counting", "levelIndex,levelTime\n\nint,int\n\n1,120\n2,60\n", {{2, 60}}},
        {"titles and cells are trimmed", " levelIndex , levelTime\r\nx\r\ny\r\n 3 ,90\r\n", {{3, 90}}},
        {"other titles are ignored", "levelIndex,unknown,levelTime\na\nb\n4,zz,30\n", {{4, 30}}},
        {"a title differing in case names nothing", "LevelIndex,levelTime\na\nb\n5,30\n", {{0, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TimeRow> rows = ConfigReader().ParseConfig<TimeRow>(c.text);
        // An ASSERT, because the loop below uses the same index for the expected rows.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].levelIndex, c.rows[i].first);
            EXPECT_EQ(rows[i].levelTime, c.rows[i].second);
        }
    }
}

TEST(ConfigReaderTest, CellsBecomeTypedValuesAndUnreadableNumbersZero) {
    struct Case {
        const char* i;
        const char* f;
        const char* b;
        std::int32_t wantI;
        float wantF;
        bool wantB;
    };
    // An integer must be whole and fit 32 bits, so "1.5" and "99999999999" both give 0, and a
    // doubled sign is not a number either. Only the word true, in either case shown, gives true;
    // "1" and "yes" do not.
    const Case cases[] = {
        {"12", "2.5", "true", 12, 2.5f, true},      {"-3", "-0.25", "TRUE", -3, -0.25f, true},
        {"+4", "1e2", "False", 4, 100.0f, false},   {"1.5", "x", "yes", 0, 0.0f, false},
        {"99999999999", "", "1", 0, 0.0f, false},  {"", "nan", "true", 0, 0.0f, true},
        {"+-5", "+-1", " false ", 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.i) + "/" + c.f + "/" + c.b);
        // The last cell has spaces around it in each table, so each row also checks that text is
        // trimmed.
        const std::string table = std::string("i,f,b,s\n-\n-\n") + c.i + "," + c.f + "," + c.b + ", text \n";
        auto rows = ConfigReader().ParseConfig<Typed>(table);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].i, c.wantI);
        EXPECT_FLOAT_EQ(rows[0].f, c.wantF);
        EXPECT_EQ(rows[0].b, c.wantB);
        EXPECT_EQ(rows[0].s, "text");
    }
}

TEST(ConfigReaderTest, ParseToListDropsRowsWithoutAFirstCellAndWarnsPerExtraCell) {
    testing_support::TestEngine t;
    // Here the two blank lines after the titles count as the note lines, unlike in ParseConfig:
    // "1,one" is already data.
    auto rows = ConfigReader().ParseToList("id,name\r\n\r\n\r\n1,one\r\n,nameless\r\n\r\n2,two,extra,more\r\n3\r\n");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0], (ConfigReader::Record{{"id", "1"}, {"name", "one"}}));
    EXPECT_EQ((*rows)[1], (ConfigReader::Record{{"id", "2"}, {"name", "two"}}));
    // A short row is kept and simply has no entry for the missing cell.
    EXPECT_EQ((*rows)[2], (ConfigReader::Record{{"id", "3"}}));
    // The row "2,two,extra,more" has two cells beyond the two titles, hence two warnings.
    EXPECT_EQ(t.log().Count("The table format error"), 2);
    // No data is a valid, empty list; a repeated title gives no list at all.
    EXPECT_TRUE(ConfigReader().ParseToList("id,name\na\nb\n")->empty());
    EXPECT_FALSE(ConfigReader().ParseToList("id,id\na\nb\n1,2\n"));
}

TEST(ConfigReaderTest, ParseByAttributeConvertsStrictlyAndStopsAtTheFirstFault) {
    testing_support::TestEngine t;
    // The columns stand in another order than in CsvFields and are matched by title. The extra
    // column f and the blank line are passed over.
    auto rows = ConfigReader().ParseByAttribute<Typed>("s,i,b,f\n-\n-\nhello,7,false,9\n\nx,-2,TRUE,9\n");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].s, "<hello>");
    EXPECT_EQ((*rows)[0].i, 7);
    EXPECT_EQ((*rows)[1].b, true);
    EXPECT_EQ((*rows)[0].f, -7);  // no field is declared for f

    // Each text breaks one rule and is otherwise a table that would parse, so a result shows that
    // this rule is not kept.
    const char* faults[] = {
        "s,i,b\n-\n-\nhello,1.5,true\n",  // not a whole number
        "s,i,b\n-\n-\nhello,1,yes\n",     // not a bool
        "s,i,b\n-\n-\nhello,1\n",         // too few cells
        "s,i\n-\n-\nhello,1\n",           // no column b
        "s,i,,b\n-\n-\nhello,1,,true\n",  // an empty title
        "s,i,i,b\n-\n-\nhello,1,1,true\n",  // a repeated title
    };
    for (const char* text : faults) EXPECT_FALSE(ConfigReader().ParseByAttribute<Typed>(text)) << text;
    EXPECT_TRUE(ConfigReader().ParseByAttribute<Typed>("s,i,b\n-\n-\n")->empty());
}

TEST(ConfigReaderTest, ReadJsonByResourcesStripsLeadingByteOrderMarks) {
    // Declared before the engine, so the folder outlives it; the files are also written before the
    // engine starts on them.
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() + "/resources/data");
    // Two marks at the start are both to be removed, while the one inside the quoted value is data
    // and must survive.
    std::ofstream(content.path() + "/resources/data/bom.json") << "\xEF\xBB\xBF\xEF\xBB\xBF{\"a\": \"\xEF\xBB\xBF\"}";
    std::ofstream(content.path() + "/resources/data/empty.json");
    testing_support::TestEngine run(content.path());
    engine::LogCapture& log = run.log();

    EXPECT_EQ(ConfigReader::Instance().ReadJsonByResources("data/bom"), "{\"a\": \"\xEF\xBB\xBF\"}");
    EXPECT_EQ(ConfigReader::Instance().ReadJsonByResources("data/empty"), "");
    // An existing but empty file logs this message alone. The missing file further down logs both,
    // which brings this count to 2.
    EXPECT_EQ(log.Count("file not exit or empty"), 1);
    EXPECT_FALSE(log.Contains("not found json file"));
    EXPECT_EQ(ConfigReader::Instance().ReadJsonByResources("data/missing"), "");
    EXPECT_TRUE(log.Contains("not found json file"));
    EXPECT_EQ(log.Count("file not exit or empty"), 2);
}

}  // namespace

/*
 * Exercises a typed key-value store that answers from memory and reaches its SQLite file only
 * through Save. Most tests write with one Prefs, let it go out of scope and read with another on
 * the same path, so the values compared have come from disk. When a file cannot be opened or
 * written, the call returns false and the values stay usable in memory. The last test kills a
 * saving process again and again to check that each save lands whole or not at all.
 */
#include "engine/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "support/TestEngine.h"

using engine::Prefs;

namespace {

// Binary mode keeps the bytes as they are, for comparing files before and after. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrefsTest : public ::testing::Test {
protected:
    // Declared before `path`, whose initialiser uses it.
    testing_support::TempDir dir;
    std::string path = dir.File("data/prefs.db");  // the folder is made on open
    engine::LogCapture log;
};

TEST_F(PrefsTest, ValuesReadBackOnlyAsTheTypeTheyWereStoredWith) {
    Prefs prefs;  // never opened: memory only
    prefs.SetInt("i", 42);
    prefs.SetFloat("f", 0.5f);
    prefs.SetString("s", "text");

    EXPECT_EQ(prefs.GetInt("i"), 42);
    EXPECT_EQ(prefs.GetFloat("f"), 0.5f);
    EXPECT_EQ(prefs.GetString("s"), "text");
    // Another type, or no key at all, gives the caller's default.
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "none"), "none");
    // A cast of 0.5 would give 0, so -1 shows that no conversion was tried.
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetInt("absent", 7), 7);
    EXPECT_TRUE(prefs.HasKey("s"));
    EXPECT_FALSE(prefs.HasKey("absent"));

    prefs.SetString("i", "now text");  // a new type replaces the old value
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now text");
}

TEST_F(PrefsTest, SavedValuesReadBackExactlyAfterReopening) {
    // Pasted into a statement, this would end the quoted text. It serves as key and value and must
    // come back as plain characters both times.
    const std::string quote = "'; DROP TABLE prefs; --";
    // The length is given because the constructor would otherwise stop at the zero byte. The last
    // byte, 0xff, is not valid UTF-8 either.
    const std::string binary("a\0b\"\n\xff", 6);
    // Far larger than a database page, so the value has to be spread over many.
    const std::string big(300 * 1024, 'x');
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        prefs.SetInt("min", std::numeric_limits<std::int32_t>::min());
        prefs.SetInt("max", std::numeric_limits<std::int32_t>::max());
        prefs.SetFloat("tenth", 0.1f);
        // The smallest positive float: rounding on the way to disk or back could turn it into 0.
        prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs.SetString(quote, quote);
        prefs.SetString("ключ 键", binary);
        prefs.SetString("", "empty key");
        prefs.SetString("empty", "");
        prefs.SetString("big", big);
        ASSERT_TRUE(prefs.Save());
    }
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(prefs.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs.GetString(quote), quote);
    EXPECT_EQ(prefs.GetString("ключ 键"), binary);
    EXPECT_EQ(prefs.GetString(""), "empty key");
    EXPECT_TRUE(prefs.HasKey("empty"));
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString("big"), big);
    EXPECT_FALSE(log.Contains("Prefs."));
}

TEST_F(PrefsTest, AValueSetAgainIsWrittenOnlyWhenItsStoredFormChanges) {
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        prefs.SetFloat("zero", 0.0f);
        prefs.SetString("text", "same");
        ASSERT_TRUE(prefs.Save());
        // A check with == would take this for no change and skip the write, losing the sign.
        prefs.SetFloat("zero", -0.0f);  // equal to 0, but not the same value
        prefs.SetString("text", "same");
        // A new key must be written even though its value is zero.
        prefs.SetInt("n", 0);
        ASSERT_TRUE(prefs.Save());
    }
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    // The default is positive, so a missing key fails here too.
    EXPECT_TRUE(std::signbit(prefs.GetFloat("zero", 1)));
    EXPECT_EQ(prefs.GetString("text"), "same");
    EXPECT_TRUE(prefs.HasKey("n"));
}

TEST_F(PrefsTest, OnlySaveWritesAndItWritesSetsDeletesAndDeleteAll) {
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetInt("c", 3);
        ASSERT_TRUE(prefs.Save());
        // The scope ends without Save, so this change and the delete below are dropped; the
        // destructor must not write them.
        prefs.SetInt("a", 10);  // not saved
        prefs.DeleteKey("b");
    }
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_EQ(prefs.GetInt("a"), 1);
        EXPECT_EQ(prefs.GetInt("b"), 2);
        prefs.DeleteKey("b");
        // The key was saved as an int, so the stored type has to change with the value.
        prefs.SetString("c", "three");
        ASSERT_TRUE(prefs.Save());
    }
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetString("c"), "three");
        prefs.DeleteAll();
        // Set after DeleteAll and saved with it: the save must keep that order, or "d" would be
        // wiped as well.
        prefs.SetInt("d", 4);
        ASSERT_TRUE(prefs.Save());
    }
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("c"));
    EXPECT_EQ(prefs.GetInt("d"), 4);
}

// What is on disk stays as it was when the file cannot serve; the run goes on in memory.
TEST_F(PrefsTest, FileThatIsNotUsableIsLeftUntouchedAndTheStoreRunsInMemory) {
    // A damaged database: a good file with its table page overwritten.
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.File("damaged.db")));
        for (int i = 0; i < 200; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(prefs.Save());
    }
    std::string damaged = ReadFile(dir.File("damaged.db"));
    // Makes sure the bytes overwritten next lie inside the file, which must reach past its second
    // page.
    ASSERT_GT(damaged.size(), 8192u);
    // With SQLite's default 4096-byte pages this fills bytes 4104 to 6151, in the second page. The
    // first page, with the file header, stays whole, so the file still starts like a database.
    std::memset(damaged.data() + 4096 + 8, 0x5a, 2048);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // it is opened again.
    std::ofstream(dir.File("damaged.db"), std::ios::binary) << damaged;
    std::ofstream(dir.File("text.db"), std::ios::binary) << "settings from another program, not a database";

    for (const std::string name : {"text.db", "damaged.db"}) {
        SCOPED_TRACE(name);
        const std::string file = dir.File(name);
        const std::string before = ReadFile(file);
        // Otherwise the messages from the first file could satisfy the checks for the second.
        log.Clear();
        Prefs prefs;
        EXPECT_FALSE(prefs.Open(file));
        EXPECT_FALSE(prefs.IsOpen());
        EXPECT_TRUE(log.Contains("Prefs.Open: cannot use \"" + file + "\""));
        prefs.SetInt("k", 5);
        EXPECT_EQ(prefs.GetInt("k"), 5);
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(log.Contains("Prefs.Save"));
        EXPECT_EQ(ReadFile(file), before);
    }

    Prefs prefs;
    EXPECT_FALSE(prefs.Open(dir.path()));  // a folder
    prefs.SetString("s", "kept for the run");
    EXPECT_EQ(prefs.GetString("s"), "kept for the run");
}

TEST_F(PrefsTest, SaveThatCannotWriteSaysSoAndKeepsTheChangesForTheNextSave) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    prefs.SetInt("k", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the lock at once, without waiting for a first write, so the Save below meets a locked
    // database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("Prefs.Save"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Nothing is set again in between: this save has only what the failed one kept, and the
    // reopened store shows that it was written.
    EXPECT_TRUE(prefs.Save());
    Prefs reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("k"), 1);
}

TEST_F(PrefsTest, CurrentIsTheStoreTheEngineSetAndMemoryBeforeThat) {
    Prefs& fallback = Prefs::Current();
    EXPECT_FALSE(fallback.IsOpen());
    {
        Prefs prefs;
        // No call takes this back. Leaving the scope must be enough, or Current() would return a
        // dangling reference.
        Prefs::SetCurrent(&prefs);
        EXPECT_EQ(&Prefs::Current(), &prefs);
    }
    EXPECT_EQ(&Prefs::Current(), &fallback);  // a destroyed store is never handed out
}

// A child saves large values in a loop and is killed at random moments; every time the file must
// open and hold one whole save: the same generation in every key, never older than before.
constexpr int kBlobs = 3;
// The text follows from the two numbers, so the parent can rebuild what the child saved.
// Generation 27, blob 1 is 204800 times 'c', then "#27"; the suffix is needed because the letters
// repeat every 26 generations.
std::string BlobFor(int generation, int blob) {
    std::string text(200 * 1024, static_cast<char>('a' + (generation + blob) % 26));
    return text + "#" + std::to_string(generation);
}

// Runs in the forked child and never returns into the test. It leaves by _exit, which skips the
// exit handlers and stdio buffers inherited from the parent; the codes 2, 3 and 4 tell which step
// failed.
[[noreturn]] void SaveForever(const std::string& path, int progressFd) {
    engine::Log::SetStderr(false);
    Prefs prefs;
    if (!prefs.Open(path)) _exit(2);
    // Carries on from the generation found on disk, so the numbers keep rising across rounds.
    for (int generation = prefs.GetInt("generation") + 1;; ++generation) {
        prefs.SetInt("generation", generation);
        prefs.SetFloat("half", generation + 0.5f);
        for (int b = 0; b < kBlobs; ++b) prefs.SetString("blob" + std::to_string(b), BlobFor(generation, b));
        if (!prefs.Save()) _exit(3);
        const char tick = 1;
        // Sent only after Save has succeeded, so a byte in the pipe stands for a finished save.
        if (write(progressFd, &tick, 1) != 1) _exit(4);
    }
}

TEST_F(PrefsTest, ProcessKilledWhileSavingLeavesOneWholeSave) {
    std::mt19937 random(std::random_device{}());
    int lastGeneration = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveForever(path, pipeFds[1]);
        }
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // below return 0 instead of blocking for ever.
        close(pipeFds[1]);
        char tick;
        ASSERT_EQ(read(pipeFds[0], &tick, 1), 1) << "the child never saved";
        usleep(std::uniform_int_distribution<int>(0, 40'000)(random));  // then somewhere in a later save
        // SIGKILL cannot be caught, so the child gets no chance to finish or clean up.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, and its file locks with it, before the file is
        // opened here.
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;

        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        const int generation = prefs.GetInt("generation");
        // The byte read above proves that one new save was finished. The child may have completed
        // more before it died, so this is a lower bound.
        EXPECT_GE(generation, lastGeneration + 1);
        EXPECT_EQ(prefs.GetFloat("half"), generation + 0.5f);
        for (int b = 0; b < kBlobs; ++b)
            EXPECT_EQ(prefs.GetString("blob" + std::to_string(b)), BlobFor(generation, b)) << "blob " << b;
        lastGeneration = generation;
    }
}

}  // namespace

/*
 * Checks the binary format of stage records and how a Stage turns them into items and back.
 * StageWriter and StageReader are tested alone first, down to exact bytes and malformed input. The
 * fixture tests then decode bytes through a stage, which keeps the latest record as its current
 * one, and InitItem applies that record to an item. Because of this, an item has to be initialised
 * before the next record is decoded. Recording components and a recording flow note the calls they
 * get, so the order of hooks can be compared.
 */
#include "foundation/corvel/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "foundation/corvel/CorvelTypes.h"
#include "foundation/corvel/ISerializableItem.h"
#include "foundation/corvel/StageErrors.h"
#include "foundation/corvel/StageReader.h"
#include "foundation/corvel/StageWriter.h"
#include "support/TestEngine.h"

using namespace Corvel;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Bytes = std::vector<unsigned char>;

namespace {

// A component that takes saved data and notes every call the stage makes on it.
struct Saved : engine::Behaviour, ISerializableItem {
    // The key under which records name this component; it has to be registered before a stage can
    // match it to a component on an item.
    static constexpr const char* kTypeName = "Test.Saved";
    Stage* stage = nullptr;
    std::string data;
    std::string toSave;
    // Counted apart from the calls list, so saving does not disturb the comparisons of load order.
    int serializeCalls = 0;
    std::vector<std::string> calls;
    Stage* GetStage() const override { return stage; }
    void SetStage(Stage* s) override { stage = s; }
    // The view is copied into a string of the component's own, so it stays valid after the decoded
    // bytes are gone.
    void Deserialize(std::string_view d) override {
        data = d;
        calls.push_back("deserialize");
    }
    // An empty result means there is nothing to save, and the stage then leaves the pair out of
    // the record.
    std::string Serialize() override {
        ++serializeCalls;
        return toSave;
    }
    void OnStageReady() override { calls.push_back("ready"); }
    void OnValidate() override { calls.push_back("validate"); }
};
// Records calls just as Saved does but has a registered name of its own, so one item can carry two
// savable components.
struct OtherSaved : Saved {
    static constexpr const char* kTypeName = "Test.OtherSaved";
};
// Deliberately not an ISerializableItem: a record that names it on an item carrying it must give a
// type error.
struct Plain : engine::Behaviour {
    static constexpr const char* kTypeName = "Test.Plain";
};

struct RecordingFlow : Flow {
    // Has to be set before a hook runs, since the hooks use it without checking for null.
    std::vector<std::string>* journal = nullptr;
    void OnInitialized() override { journal->push_back("initialized"); }
    void OnReady() override { journal->push_back("ready"); }
    void OnDeserialized() override { journal->push_back("deserialized"); }
    // Notes the name at the moment of the call, which shows whether the item was renamed before
    // the hook.
    void OnItemSpawned(Item& item) override { journal->push_back("spawned " + item.gameObject().name()); }
};

// Sets the scale to one explicitly; position, rotation and component data keep the defaults of the
// struct.
LevelDataStruct Book(std::string name = "Book", std::string id = "") {
    LevelDataStruct r;
    r.templateName = std::move(name);
    r.id = std::move(id);
    r.scale = {1, 1, 1};
    return r;
}

// A record with no field left at its default. The rotation is 45 degrees about z, and the second
// pair has empty data, so a component named with no data is covered too.
LevelDataStruct Rich() {
    LevelDataStruct r = Book("Page", "p1");
    r.position = {1.5f, -2.25f, 0.125f};
    r.rotation = {0, 0, 0.38268343f, 0.9238795f};
    r.scale = {2, 2, 1};
    r.itemData = {{"Test.Saved", "{\"a\":1}"}, {"Test.OtherSaved", ""}};
    return r;
}

// Joining two outputs gives valid data because the format is records end to end, with no header or
// total count in front.
Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Record pairs hold type names as text, so the types must be in the registry before a test
        // decodes or initialises.
        RegisterTypes();
        engine::TypeRegistry::Register<Saved>(Saved::kTypeName);
        engine::TypeRegistry::Register<OtherSaved>(OtherSaved::kTypeName);
        engine::TypeRegistry::Register<Plain>(Plain::kTypeName);
    }
    Stage& MakeStage() { return GameObject::Create("Stage").AddComponent<Stage>(); }
    Item& MakeItem(Stage& stage, const std::string& name) {
        // Parented to the stage, because Serialize collects the items found beneath it.
        return GameObject::Create(name, &stage.transform()).AddComponent<Item>();
    }
    // Decodes, collecting the template names handed to the callback.
    std::vector<std::string> Names(Stage& stage, const Bytes& bytes) {
        std::vector<std::string> names;
        // Besides returning the names, this leaves the last accepted record as the stage's current
        // one. Many tests call it just for that, right before InitItem.
        stage.DeserializeOther(bytes, [&](const std::string& n) { names.push_back(n); });
        return names;
    }

    // Declared before the engine and therefore destroyed after it, so a flow that still points
    // here never outlives the vector while the engine is torn down.
    std::vector<std::string> journal;
    testing_support::TestEngine t;
};

// The size adds up as 1 + 4 for the name with its length, 1 for the empty id, 40 for ten floats
// and 4 for the component count.
TEST(StageFormat, TheBookRecordIsFiftyBytes) {
    Bytes bytes = StageWriter::WriteAll({Book()});
    ASSERT_EQ(bytes.size(), 50u);
    Bytes expected{4, 'B', 'o', 'o', 'k', 0};
    auto put = [&](float f) {
        unsigned char b[4];
        std::memcpy(b, &f, 4);  // the build machines are little-endian
        expected.insert(expected.end(), b, b + 4);
    };
    // Three zeros of position, the rotation 0, 0, 0, 1 and a scale of three ones.
    for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f}) put(f);
    expected.insert(expected.end(), {0, 0, 0, 0});
    EXPECT_EQ(bytes, expected);
}

// The low seven bits come first, and a set high bit means another byte follows. 200 is 72 + 128,
// hence 0xC8 (72 with the high bit) and 0x01. 127 and 16383 are the largest lengths that fit one
// and two bytes, so the cases sit on both sides of each step.
TEST(StageFormat, StringLengthsUseSevenBitGroups) {
    const struct {
        std::size_t length;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}}, {1, {0x01}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {200, {0xC8, 0x01}},
        {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& c : cases) {
        StageWriter w;
        w.WriteString(std::string(c.length, 'n'));
        const Bytes& b = w.Bytes();
        ASSERT_EQ(b.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(Bytes(b.begin(), b.begin() + c.prefix.size()), c.prefix) << c.length;
        StageReader r(b);
        EXPECT_EQ(r.ReadString().size(), c.length);
        // Makes sure the reader consumed the prefix and text exactly, with nothing left over.
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(StageFormat, RecordsSurviveAWriteAndReadExactly) {
    LevelDataStruct odd = Book(std::string(300, 'x'), "\xE4\xB9\xA6 id");  // a two-byte length, UTF-8 text
    // Negative zero, a subnormal and a value near the largest float would be changed by a detour
    // through text or rounding.
    odd.position = {-0.0f, 1e-40f, 3.4e38f};
    odd.rotation = {0.1f, 0.2f, 0.3f, 0.9f};
    // 20000 is above 16383, so this data needs a three-byte length.
    odd.itemData = {{"A.B", std::string(20000, 'd')}, {"A.C", ""}};
    const std::vector<LevelDataStruct> records{Book(), Rich(), odd, Book("Tail", "t")};
    const Bytes bytes = StageWriter::WriteAll(records);
    const auto back = StageReader::ReadAll(bytes);
    EXPECT_EQ(back, records);
    // Writing the decoded records again must give identical bytes, which catches a loss that
    // record equality would not see.
    EXPECT_EQ(StageWriter::WriteAll(back), bytes);
    // Negative zero compares equal to zero, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(back[2].position.x));
}

TEST(StageFormat, MalformedDataGivesAReadError) {
    Bytes fixed(44, 0);  // ten floats and a count, all zero
    // Builds a record from its name and id, forty zero bytes for the floats, the given count and
    // then the pairs, so a case can spoil one part and leave the rest well formed.
    auto record = [&](Bytes head, Bytes count, Bytes tail = {}) {
        Bytes out = head;
        out.insert(out.end(), fixed.begin(), fixed.end() - 4);
        out.insert(out.end(), count.begin(), count.end());
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    // The fifth byte of a length adds bits from 28 upward. 0x0F fills 32 bits and reads as -1,
    // 0x1F sets a 33rd bit, and 0x07 gives 2147483647, a legal number far beyond the data at hand.
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"a length past the end", {0x05, 'a', 'b'}},
        {"a length of six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
        {"a length above 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x1F}},
        {"a negative length", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"a length the data cannot hold", {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {"a huge component count", record({1, 'B', 0}, {0xFF, 0xFF, 0xFF, 0x7F}, {0, 0})},
        {"a duplicate component type", record({1, 'B', 0}, {2, 0, 0, 0}, {1, 'T', 0, 1, 'T', 1, 'x'})},
        {"a pair without its data", record({1, 'B', 0}, {1, 0, 0, 0}, {1, 'T'})},
    };
    for (const auto& c : cases) EXPECT_THROW(StageReader::ReadAll(c.data), StageReadError) << c.what;
    // A count of zero or below reads no pairs.
    auto none = StageReader::ReadAll(record({1, 'B', 0}, {0xFF, 0xFF, 0xFF, 0xFF}));
    // The count bytes here are -1, yet the record itself is accepted.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].itemData.empty());
}

TEST_F(StageTest, DecodingHandsEveryRecordToTheCallbackInOrder) {
    Stage& stage = MakeStage();
    auto& flow = GameObject::Create("Flow").AddComponent<RecordingFlow>();
    flow.journal = &journal;
    stage.Initialize(&flow);

    const struct {
        const char* what;
        std::vector<LevelDataStruct> records;
    } cases[] = {
        {"empty data", {}},
        {"one book", {Book()}},
        {"two records", {Book("First", "a"), Rich()}},
    };
    for (const auto& c : cases) {
        // Removes the "initialized" entry on the first pass and the previous case's entries later.
        journal.clear();
        std::vector<std::string> expected;
        for (const auto& r : c.records) expected.push_back(r.templateName);
        EXPECT_EQ(Names(stage, StageWriter::WriteAll(c.records)), expected) << c.what;
        // The end hook runs once per decode, not once per record, and also when the data is empty.
        EXPECT_EQ(journal, std::vector<std::string>{"deserialized"}) << c.what;
        // Empty data decodes no record, so there is no expected current record to compare.
        if (!c.records.empty()) {
            EXPECT_EQ(stage.LevelData(), c.records.back()) << c.what;
        }
    }
}

// Puts a whole record before a second one cut at each length short of complete. The cut starts at
// 1 because with 0 the data would end cleanly after the first record and no error would be due.
TEST_F(StageTest, DataCutAtAnyByteReportsTheWholeRecordsAndThrows) {
    Stage& stage = MakeStage();
    auto& flow = GameObject::Create("Flow").AddComponent<RecordingFlow>();
    flow.journal = &journal;
    stage.SetFlow(&flow);
    const Bytes first = StageWriter::WriteAll({Book("First", "a")});
    const Bytes second = StageWriter::WriteAll({Rich()});
    for (std::size_t cut = 1; cut < second.size(); ++cut) {
        journal.clear();
        Bytes data = Concat(first, Bytes(second.begin(), second.begin() + cut));
        std::vector<std::string> names;
        EXPECT_THROW(stage.DeserializeOther(data, [&](const std::string& n) { names.push_back(n); }), StageReadError)
            << "cut at " << cut;
        // The callback runs as records are completed, so the first name has been delivered before
        // the fault is met.
        EXPECT_EQ(names, std::vector<std::string>{"First"}) << "cut at " << cut;
        // A half-read record must not replace the current one.
        EXPECT_EQ(stage.LevelData().templateName, "First");
        EXPECT_TRUE(journal.empty()) << "no end-of-data hook after a fault";
    }
}

// Path separators and an empty name are refused, while letters, digits and underscores pass. A
// refused record is logged and skipped without ending the decode, so the good one at the end still
// arrives.
TEST_F(StageTest, TemplateNamesThatAreNotPlainNamesAreRefused) {
    Stage& stage = MakeStage();
    const Bytes data = StageWriter::WriteAll({Book("../Secrets"), Book("Items/Other"), Book(""), Book("Book_Normal_1")});
    EXPECT_EQ(Names(stage, data), std::vector<std::string>{"Book_Normal_1"});
    EXPECT_EQ(t.log().Count("Stage: refused the record"), 3);
}

TEST_F(StageTest, InitItemAppliesTheCurrentRecord) {
    Stage& stage = MakeStage();
    Item& item = MakeItem(stage, "Copy (Clone)");
    Saved& saved = item.gameObject().AddComponent<Saved>();
    OtherSaved& other = item.gameObject().AddComponent<OtherSaved>();
    // Makes the rich record current; InitItem takes no record and reads that one.
    Names(stage, StageWriter::WriteAll({Rich()}));

    stage.InitItem(item);
    EXPECT_EQ(item.gameObject().name(), "Page");
    EXPECT_EQ(item.Id(), "p1");
    EXPECT_EQ(item.transform().localPosition(), (Vector3{1.5f, -2.25f, 0.125f}));
    EXPECT_EQ(item.transform().localRotation(), (Quaternion{0, 0, 0.38268343f, 0.9238795f}));
    EXPECT_EQ(item.transform().localScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(saved.data, "{\"a\":1}");
    EXPECT_EQ(saved.stage, &stage);
    // Validation comes after the data, so a component can check what it has just received.
    EXPECT_EQ(saved.calls, (std::vector<std::string>{"deserialize", "validate"}));
    // This component's data is empty, but it is still handed over.
    EXPECT_EQ(other.calls, (std::vector<std::string>{"deserialize", "validate"}));
    EXPECT_EQ(stage.FindItemByID("p1"), &item);

    // After Ready the components also hear that the stage is ready.
    stage.Ready();
    // Ready itself notifies components already on the stage, so its entry is cleared to leave just
    // what InitItem causes.
    saved.calls.clear();
    stage.InitItem(item);
    EXPECT_EQ(saved.calls, (std::vector<std::string>{"deserialize", "validate", "ready"}));
}

TEST_F(StageTest, ItemsWithoutAnIdAreNotIndexedAndALaterIdWins) {
    Stage& stage = MakeStage();
    Item& a = MakeItem(stage, "a");
    Item& b = MakeItem(stage, "b");
    Item& c = MakeItem(stage, "c");
    Names(stage, StageWriter::WriteAll({Book("Book", "")}));
    stage.InitItem(a);
    EXPECT_EQ(stage.FindItemByID(""), nullptr);
    Names(stage, StageWriter::WriteAll({Book("Book", "same")}));
    stage.InitItem(b);
    stage.InitItem(c);
    // Both items took the same id, and the one initialised last replaces the other in the index.
    EXPECT_EQ(stage.FindItemByID("same"), &c);
    // Destroying the holder leaves the id unassigned; the earlier item b does not get it back.
    engine::DestroyImmediate(c.gameObject());
    EXPECT_EQ(stage.FindItemByID("same"), nullptr);
}

TEST_F(StageTest, ComponentsTheItemLacksAreSkippedAndOtherKindsAreATypeError) {
    Stage& stage = MakeStage();
    Item& bare = MakeItem(stage, "bare");
    LevelDataStruct r = Book("Book", "x");
    // The order matters: Saved is applied before Plain raises the error further down.
    r.itemData = {{"Test.Saved", "d"}, {"Test.Plain", "d"}};
    Names(stage, StageWriter::WriteAll({r}));
    stage.InitItem(bare);  // neither component is there
    EXPECT_EQ(stage.FindItemByID("x"), &bare);

    Item& wrong = MakeItem(stage, "wrong");
    Saved& saved = wrong.gameObject().AddComponent<Saved>();
    wrong.gameObject().AddComponent<Plain>();
    // Plain is present but cannot take saved data, which is an error, unlike a component the item
    // lacks.
    EXPECT_THROW(stage.InitItem(wrong), StageTypeError);
    EXPECT_EQ(saved.data, "d");  // the pairs before the fault were applied
}

TEST_F(StageTest, HooksRunAtTheirPointsInOrder) {
    Stage& stage = MakeStage();
    auto& flow = GameObject::Create("Flow").AddComponent<RecordingFlow>();
    flow.journal = &journal;
    // In place before Ready, so that Ready has a child component to notify.
    Item& child = MakeItem(stage, "child");
    Saved& saved = child.gameObject().AddComponent<Saved>();
    stage.Initialize(&flow);
    stage.Ready();
    Names(stage, StageWriter::WriteAll({Book("Book")}));
    stage.InitItem(child);
    // The last entry says Book, not child, so the hook sees the item after the record was applied.
    EXPECT_EQ(journal, (std::vector<std::string>{"initialized", "ready", "deserialized", "spawned Book"}));
    // The record names no components, so InitItem adds nothing to the single notification from
    // Ready.
    EXPECT_EQ(saved.calls, std::vector<std::string>{"ready"});
    EXPECT_TRUE(stage.IsReady());
}

TEST_F(StageTest, DeserializeBuildsEachItemFromItsOwnRecord) {
    Stage& stage = MakeStage();
    const Bytes data = StageWriter::WriteAll({Book("One", "1"), Book("Two", "2")});
    std::vector<Item*> made;
    // Called while its record is current. The stage initialises the returned item before it moves
    // on, which is why the two items end up different.
    stage.Deserialize(data, [&](const std::string& name, engine::Transform& parent) {
        Item& item = GameObject::Create("spawned", &parent).AddComponent<Item>();
        made.push_back(&item);
        return &item;
    });
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->gameObject().name(), "One");
    EXPECT_EQ(made[1]->gameObject().name(), "Two");
    EXPECT_EQ(stage.FindItemByID("1"), made[0]);

    // Collecting the names first and initialising afterwards gives every item the last record.
    Stage& late = MakeStage();
    std::vector<Item*> items;
    // Decoding has finished before the loop body first runs, so the record for Two is already
    // current when the items are made.
    for (const auto& name : Names(late, data)) items.push_back(&MakeItem(late, name));
    for (Item* item : items) late.InitItem(*item);
    EXPECT_EQ(items[0]->gameObject().name(), "Two");
}

TEST_F(StageTest, SerializeWritesShownItemsWithTrimmedNamesAndTheirSavedData) {
    Stage& stage = MakeStage();
    // Names are cut at the space: "Book (1)" is saved as Book and "Second Copy" as Second.
    Item& book = MakeItem(stage, "Book (1)");
    book.SetId("b");
    book.transform().SetLocalPosition({3, 4, 0});
    Saved& kept = book.gameObject().AddComponent<Saved>();
    kept.toSave = "state";
    Saved& empty = book.gameObject().AddComponent<OtherSaved>();  // saves nothing, left out
    Item& hidden = MakeItem(stage, "Hidden");
    // Inactive items are not written.
    hidden.gameObject().SetActive(false);
    GameObject& plainChild = GameObject::Create("NotAnItem", &stage.transform());
    // Puts an item one level deeper, under an object that is no item, to show that the search is
    // not limited to direct children.
    MakeItem(stage, "Second Copy").gameObject().transform().SetParent(&plainChild.transform(), false);

    const auto records = StageReader::ReadAll(stage.Serialize());
    ASSERT_EQ(records.size(), 2u);
    // Serialize also renames the live object, not just the name in the record.
    EXPECT_EQ(book.gameObject().name(), "Book");
    EXPECT_EQ(records[0].templateName, "Book");
    EXPECT_EQ(records[0].id, "b");
    EXPECT_EQ(records[0].position, (Vector3{3, 4, 0}));
    EXPECT_EQ(records[0].itemData, (std::vector<std::pair<std::string, std::string>>{{"Test.Saved", "state"}}));
    // Non-empty data is asked for twice and empty data once, so Serialize on a component has to
    // give the same result when repeated.
    EXPECT_EQ(kept.serializeCalls, 2);
    EXPECT_EQ(empty.serializeCalls, 1);
    EXPECT_EQ(records[1].templateName, "Second");
}

TEST_F(StageTest, DestroyingTheStageDestroysAFlowKeptElsewhere) {
    Stage& stage = MakeStage();
    GameObject& flowObject = GameObject::Create("Flow");
    stage.Initialize(&flowObject.AddComponent<Flow>());
    // A Ref compares equal to null once its object is gone, so it can be checked safely after the
    // destruction.
    engine::Ref<GameObject> flowRef(flowObject);
    engine::Destroy(stage.gameObject());
    // Destroy takes effect at the end of a frame, so one frame has to pass first.
    t.Frames(1);
    EXPECT_EQ(flowRef, nullptr);
}

}  // namespace

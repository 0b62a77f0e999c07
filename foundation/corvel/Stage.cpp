/*
 * Turns stage bytes into configured items and items back into bytes. ReadRecords decodes one
 * record at a time into _leveldata, then a callback supplies the item and InitItem applies the
 * record to it. Serialize walks the items and writes the same record form. The optional Flow hears
 * of each stage of this work.
 */
#include "foundation/corvel/Stage.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "foundation/corvel/ISerializableItem.h"
#include "foundation/corvel/StageErrors.h"
#include "foundation/corvel/StageReader.h"
#include "foundation/corvel/StageWriter.h"

namespace Corvel {

void Stage::Initialize(Flow* flow) {
    SetFlow(flow);
    if (Flow* f = GetFlow()) f->OnInitialized();
}

void Stage::Ready() {
    // Raised before the callbacks: from here on InitItem itself sends OnStageReady to the
    // components it fills.
    isReady_ = true;
    if (Flow* f = GetFlow()) f->OnReady();
    engine::Transform& root = transform();
    for (int i = 0; i < root.childCount(); ++i)
        for (ISerializableItem* s : root.GetChild(i).gameObject().GetComponents<ISerializableItem>()) s->OnStageReady();
}

Item* Stage::FindItemByID(const std::string& id) const {
    auto it = itemDict.find(id);
    return it == itemDict.end() ? nullptr : it->second.Get();
}

void Stage::ReadRecords(std::span<const unsigned char> bytes, const std::function<void()>& use) {
    {
        StageReader reader(bytes);
        while (!reader.AtEnd()) {
            LevelDataStruct record = reader.ReadRecord();
            if (!engine::Resources::IsSafeName(record.templateName)) {
                engine::Log::Error("Stage: refused the record with template name \"" + record.templateName +
                                   "\": not a plain name");
                // The reader already stands behind the refused record, so reading goes on with the
                // next one.
                continue;
            }
            // Stored before the call because the callbacks take the record from _leveldata; the
            // last usable one stays there afterwards.
            _leveldata = std::move(record);
            use();
        }
    }
    // Reached only when all the data was read; an exception from the reader or a callback skips
    // it.
    if (Flow* f = GetFlow()) f->OnDeserialized();
}

// Makes no items itself. A callback that wants the current record applied must call InitItem
// before returning, or keep a copy of LevelData(), as the next record overwrites it.
void Stage::DeserializeOther(std::span<const unsigned char> bytes, const InstantiateCallback& instantiate) {
    ReadRecords(bytes, [&] {
        if (instantiate) instantiate(_leveldata.templateName);
    });
}

void Stage::Deserialize(std::span<const unsigned char> bytes, const InstantiateFunction& instantiate) {
    ReadRecords(bytes, [&] {
        Item* item = instantiate ? instantiate(_leveldata.templateName, transform()) : nullptr;
        if (!item) {
            engine::Log::Error("Stage.Deserialize: no item was made for template \"" + _leveldata.templateName + "\"");
            // Gives up this record only; the following ones are still built.
            return;
        }
        InitItem(*item);
    });
}

void Stage::InitItem(Item& item) { InitItem(item, _leveldata); }

void Stage::InitItem(Item& item, const LevelDataStruct& record) {
    // A copy: the record may be the stage's own current one, which a flow callback could replace.
    const LevelDataStruct rec = record;
    engine::GameObject& go = item.gameObject();
    // Serialize writes the object name as the template name, so the two have to agree.
    go.SetName(rec.templateName);
    item.SetId(rec.id);
    go.transform().SetLocalPosition(rec.position);
    go.transform().SetLocalRotation(rec.rotation);
    go.transform().SetLocalScale(rec.scale);
    for (const auto& [typeName, data] : rec.itemData) {
        engine::Component* found = nullptr;
        for (const auto& c : go.components())
            if (c->Alive() && engine::TypeRegistry::NameOf(*c) == typeName) {
                found = c.get();
                break;
            }
        // Saved data for a component the item lacks is dropped without an error.
        if (!found) continue;
        auto* serializable = dynamic_cast<ISerializableItem*>(found);
        if (!serializable)
            throw StageTypeError("Stage.InitItem: component " + typeName + " of \"" + go.name() +
                                 "\" does not take saved data");
        // The stage is set before Deserialize so the component can reach it there, and OnValidate
        // sees the loaded data. Before the stage is ready, OnStageReady is left to Ready().
        serializable->SetStage(this);
        serializable->Deserialize(data);
        serializable->OnValidate();
        if (isReady_) serializable->OnStageReady();
    }
    // An empty id is not indexed, and a repeated id replaces the earlier item in the lookup.
    if (!rec.id.empty()) itemDict[rec.id] = engine::Ref<Item>(item);
    if (Flow* f = GetFlow()) f->OnItemSpawned(item);
}

std::vector<unsigned char> Stage::Serialize() {
    StageWriter writer;
    for (Item* item : gameObject().GetComponentsInChildren<Item>(false)) {
        // Has to come before the name is read below, because the name becomes the record's
        // template name.
        item->OnValidate();
        engine::GameObject& go = item->gameObject();
        LevelDataStruct record;
        record.templateName = go.name();
        record.id = item->Id();
        record.position = go.transform().localPosition();
        record.rotation = go.transform().localRotation();
        record.scale = go.transform().localScale();
        std::vector<ISerializableItem*> parts = go.GetComponents<ISerializableItem>();
        // Going backwards keeps erasing valid: with A, B, C and an empty B, erase returns C's
        // place and the next step moves to A. Serialize runs here and again below for kept parts,
        // so repeated calls must give the same result.
        for (auto it = parts.end(); it != parts.begin();) {
            --it;
            if ((*it)->Serialize().empty()) it = parts.erase(it);
        }
        for (ISerializableItem* part : parts) {
            // The interface is no engine component, so the registry needs this cast; it relies on
            // implementers also deriving from Component.
            auto* component = dynamic_cast<engine::Component*>(part);
            record.itemData.emplace_back(engine::TypeRegistry::NameOf(*component), part->Serialize());
        }
        writer.WriteRecord(record);
    }
    return writer.Take();
}

void Stage::ReadFields(engine::FieldReader& fields) {
    fields.Read("editorLevelType", editorLevelType);
    fields.Read("gridSize", gridSize);
}

void Stage::OnRemoved() {
    Flow* f = GetFlow();
    // A Flow outside the stage's tree is destroyed along with the stage, provided an engine still
    // exists.
    if (!f) return;
    // A companion inside the stage's own tree goes with it.
    if (f->transform().IsChildOf(transform())) return;
    if (engine::Engine::TryCurrent()) engine::DestroyImmediate(f->gameObject());
}

}  // namespace Corvel

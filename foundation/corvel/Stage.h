#pragma once
// The root behaviour of a level: decodes stage data, applies each record to an item and keeps
// the items by id. Numbers in this game are always read and written with "." whatever the
// machine's locale, so unlike older stage loaders this one never switches a number format.
//
// Template names come from the data and become resource paths in the caller, so a record whose
// template name is not a plain name (separators, "..") is reported and handed to nobody.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/corvel/Flow.h"
#include "foundation/corvel/Item.h"
#include "foundation/corvel/LevelData.h"

namespace engine {
class Transform;
}

namespace Corvel {

class Stage : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "Corvel.Stage";
    using LevelDataStruct = Corvel::LevelDataStruct;
    using InstantiateCallback = std::function<void(const std::string& templateName)>;
    using InstantiateFunction = std::function<Item*(const std::string& templateName, engine::Transform& parent)>;

    // Sets the companion and tells it so.
    void Initialize(Flow* flow);
    // The stage is ready: the companion and the serialisable components of the direct children hear of it.
    void Ready();
    Item* FindItemByID(const std::string& id) const;

    // Decodes every record, keeping each as the current one and calling back with its template
    // name. Throws StageReadError on data cut short or malformed (the records before the fault
    // have been reported).
    void DeserializeOther(std::span<const unsigned char> bytes, const InstantiateCallback& instantiate);
    // Applies the current record to the item. Throws StageTypeError when the record names a
    // component of the item that does not take saved data.
    void InitItem(Item& item);
    // The same with a record kept from an earlier read (an item that arrives after decoding).
    void InitItem(Item& item, const LevelDataStruct& record);
    // Decodes and builds: each record is applied to the item the function returns before the
    // next record is read.
    void Deserialize(std::span<const unsigned char> bytes, const InstantiateFunction& instantiate);
    // The stage data of the items under the stage, in hierarchy order.
    std::vector<unsigned char> Serialize();

    bool IsReady() const { return isReady_; }
    void SetIsReady(bool ready) { isReady_ = ready; }
    Flow* GetFlow() const { return flow_.Get(); }
    void SetFlow(Flow* flow) { flow_ = flow; }
    const LevelDataStruct& LevelData() const { return _leveldata; }

    // Editor-side settings, kept for the scene data; nothing reads them in the game.
    std::string editorLevelType;
    engine::Vector3 gridSize{1, 1, 1};

    void ReadFields(engine::FieldReader& fields) override;
    void OnRemoved() override;

private:
    // Reads the records; each one that may be used is stored as current and handed to `use`.
    void ReadRecords(std::span<const unsigned char> bytes, const std::function<void()>& use);

    std::map<std::string, engine::Ref<Item>, std::less<>> itemDict;
    bool isReady_ = false;
    engine::Ref<Flow> flow_;
    LevelDataStruct _leveldata;
};

}  // namespace Corvel

#pragma once
// What a component of an item implements to receive its saved data from the stage. A component
// class derives from an engine component and from this interface.
#include <string>
#include <string_view>

namespace Corvel {

class Stage;

class ISerializableItem {
public:
    virtual ~ISerializableItem() = default;

    virtual Stage* GetStage() const = 0;
    virtual void SetStage(Stage* stage) = 0;
    virtual void Deserialize(std::string_view data) = 0;
    // Empty text: nothing to save, the component is left out of the record.
    virtual std::string Serialize() = 0;
    virtual void OnStageReady() = 0;
    virtual void OnValidate() = 0;
};

}  // namespace Corvel

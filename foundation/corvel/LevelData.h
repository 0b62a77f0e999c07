#pragma once
// One decoded stage record: the object a level places, with its local transform and the saved
// data of its components (type name -> data, in record order).
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace Corvel {

struct LevelDataStruct {
    std::string templateName;
    std::string id;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 scale;
    std::vector<std::pair<std::string, std::string>> itemData;

    bool operator==(const LevelDataStruct&) const = default;
};

}  // namespace Corvel

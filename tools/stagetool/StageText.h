#pragma once
// The readable form of stage data: JSON with one object per record.
//
//   {"records": [{"template": "Normal_1", "id": "", "position": [0, 0, 0], "rotation": [0, 0, 0, 1],
//                 "scale": [1, 1, 1], "components": [{"type": "Sticker.Items.Book", "data": "..."}]}]}
//
// Only "template" is required. A text that is not UTF-8 is written as {"hex": "..."}, which the
// reader accepts wherever a text goes.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/corvel/LevelData.h"

namespace stagetool {

// Throws std::runtime_error naming the record and field that is wrong.
std::vector<Corvel::LevelDataStruct> ParseDescription(const nlohmann::ordered_json& description);
nlohmann::ordered_json Describe(const std::vector<Corvel::LevelDataStruct>& records);
// A description as text: one field a line, short lists kept on their line.
std::string DescriptionText(const nlohmann::ordered_json& description);

}  // namespace stagetool

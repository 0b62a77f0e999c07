#pragma once
// The object layers by name: a fixed table of the 32 layer slots. Objects store the index;
// code that knows a layer by name ("UI", "StickerBoard") turns it into the index here.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kUI = 5;
    static constexpr int kStickerBoard = 8;

    // The layer's index, or -1 for a name the table lacks.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" for an index without one.
    static std::string LayerToName(int layer);
    // One bit per named layer that exists; unknown names add nothing.
    static std::int32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine

#pragma once
// Writes stage data in the form StageReader reads: little-endian numbers, length-prefixed strings.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/corvel/LevelData.h"

namespace Corvel {

class StageWriter {
public:
    void WriteString(std::string_view text);
    void WriteSingle(float value);
    void WriteInt32(std::int32_t value);
    void WriteRecord(const LevelDataStruct& record);

    const std::vector<unsigned char>& Bytes() const { return bytes_; }
    std::vector<unsigned char> Take() { return std::move(bytes_); }

    static std::vector<unsigned char> WriteAll(const std::vector<LevelDataStruct>& records);

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace Corvel

#pragma once
// Reads stage data: records one after another up to the end, no header and no count. Every length
// and count is checked against the bytes that remain, so data cut short or malformed throws
// StageReadError instead of reading past the end or allocating what the data asks for.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/corvel/LevelData.h"
#include "foundation/corvel/StageErrors.h"

namespace Corvel {

class StageReader {
public:
    explicit StageReader(std::span<const unsigned char> data) : data_(data) {}

    bool AtEnd() const { return pos_ == data_.size(); }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }

    // A length (7 bits a byte, low group first, at most 5 bytes) and that many UTF-8 bytes.
    std::string ReadString();
    float ReadSingle();
    std::int32_t ReadInt32();
    LevelDataStruct ReadRecord();

    // Every record of the data; throws on the first fault.
    static std::vector<LevelDataStruct> ReadAll(std::span<const unsigned char> data);

private:
    const unsigned char* Take(std::size_t count, const char* what);
    std::uint32_t ReadLength();
    std::uint32_t ReadBits();  // four bytes, little-endian

    std::span<const unsigned char> data_;
    std::size_t pos_ = 0;
};

}  // namespace Corvel

/*
 * Decodes stage bytes with a cursor that moves forward only. The string and number readers get
 * their bytes through Take, which checks bounds and advances the cursor. ReadRecord calls them in
 * the exact field order StageWriter uses; the format has no field tags, so changing one side alone
 * shifts everything after it.
 */
#include "foundation/corvel/StageReader.h"

#include <bit>
#include <set>
#include <string_view>

namespace Corvel {

const unsigned char* StageReader::Take(std::size_t count, const char* what) {
    // Compared with what remains rather than by adding to pos_, which could overflow. A failed
    // check leaves the cursor where it was.
    if (count > Remaining())
        throw StageReadError("stage data ends inside " + std::string(what) + " at byte " + std::to_string(pos_) +
                             ": " + std::to_string(count) + " bytes needed, " + std::to_string(Remaining()) +
                             " left");
    const unsigned char* at = data_.data() + pos_;
    pos_ += count;
    return at;
}

std::uint32_t StageReader::ReadLength() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        // Each byte adds seven bits and its top bit says another follows: AC 02 gives 44 + (2 <<
        // 7) = 300.
        const unsigned char byte = *Take(1, "a string length");
        // The fifth byte may only carry the top four bits of a 32-bit value.
        if (shift == 28 && byte > 0x0F)
            throw StageReadError("string length at byte " + std::to_string(pos_ - 1) + " does not fit 32 bits");
        value |= std::uint32_t(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return value;
    }
    // Unreachable: the fifth byte either ends the number or fails the check above.
    throw StageReadError("string length too long");
}

std::string StageReader::ReadString() {
    const std::size_t start = pos_;
    const std::uint32_t length = ReadLength();
    // Lengths with the top bit set would be negative as signed 32-bit numbers and are refused
    // before any bytes are taken.
    if (length > 0x7FFFFFFFu)
        throw StageReadError("negative string length at byte " + std::to_string(start));
    const unsigned char* bytes = Take(length, "a string");
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

std::uint32_t StageReader::ReadBits() {
    const unsigned char* b = Take(4, "a number");
    // Assembled by shifts, so the result doesn't depend on the machine's byte order: 2C 01 00 00
    // is 300.
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

float StageReader::ReadSingle() { return std::bit_cast<float>(ReadBits()); }
std::int32_t StageReader::ReadInt32() { return static_cast<std::int32_t>(ReadBits()); }

LevelDataStruct StageReader::ReadRecord() {
    LevelDataStruct r;
    r.templateName = ReadString();
    r.id = ReadString();
    r.position.x = ReadSingle();
    r.position.y = ReadSingle();
    r.position.z = ReadSingle();
    r.rotation.x = ReadSingle();
    r.rotation.y = ReadSingle();
    r.rotation.z = ReadSingle();
    r.rotation.w = ReadSingle();
    r.scale.x = ReadSingle();
    r.scale.y = ReadSingle();
    r.scale.z = ReadSingle();
    const std::int32_t count = ReadInt32();
    // A zero or negative count means no component data; the next record starts right here.
    if (count <= 0) return r;
    // Every pair takes at least two bytes (two empty strings).
    if (std::size_t(count) > Remaining() / 2)
        throw StageReadError("record \"" + r.templateName + "\" claims " + std::to_string(count) +
                             " components but only " + std::to_string(Remaining()) + " bytes are left");
    std::set<std::string, std::less<>> seen;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string type = ReadString();
        std::string data = ReadString();
        // The set receives a copy of the name, as the original is moved into the record below.
        if (!seen.insert(type).second)
            throw StageReadError("record \"" + r.templateName + "\" names component type \"" + type + "\" twice");
        r.itemData.emplace_back(std::move(type), std::move(data));
    }
    return r;
}

// An exception discards the records read so far; the caller gets the full list or none.
std::vector<LevelDataStruct> StageReader::ReadAll(std::span<const unsigned char> data) {
    StageReader reader(data);
    std::vector<LevelDataStruct> records;
    while (!reader.AtEnd()) records.push_back(reader.ReadRecord());
    return records;
}

}  // namespace Corvel

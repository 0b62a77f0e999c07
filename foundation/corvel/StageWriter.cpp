/*
 * Appends records to a growing byte buffer in the form StageReader decodes. Records and their
 * parts pass through WriteString, WriteInt32 and WriteSingle, and Take hands over the result.
 */
#include "foundation/corvel/StageWriter.h"

#include <bit>

namespace Corvel {

void StageWriter::WriteString(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        // The cast keeps the low seven bits plus the continuation bit: 300 is written as AC, then
        // 02. Lengths below 128 need one byte, so empty text is a single zero.
        bytes_.push_back(static_cast<unsigned char>(length | 0x80));
        length >>= 7;
    }
    bytes_.push_back(static_cast<unsigned char>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void StageWriter::WriteInt32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Lowest byte first, matching ReadBits.
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<unsigned char>(bits >> shift));
}

void StageWriter::WriteSingle(float value) { WriteInt32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value))); }

void StageWriter::WriteRecord(const LevelDataStruct& r) {
    WriteString(r.templateName);
    WriteString(r.id);
    for (float f : {r.position.x, r.position.y, r.position.z, r.rotation.x, r.rotation.y, r.rotation.z, r.rotation.w,
                    r.scale.x, r.scale.y, r.scale.z})
        WriteSingle(f);
    // The count precedes the pairs because the reader has no other sign of where a record ends.
    WriteInt32(static_cast<std::int32_t>(r.itemData.size()));
    for (const auto& [type, data] : r.itemData) {
        WriteString(type);
        WriteString(data);
    }
}

std::vector<unsigned char> StageWriter::WriteAll(const std::vector<LevelDataStruct>& records) {
    StageWriter writer;
    for (const auto& r : records) writer.WriteRecord(r);
    return writer.Take();
}

}  // namespace Corvel

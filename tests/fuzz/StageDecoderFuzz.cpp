// libFuzzer target for the stage decoder. Any input either decodes or gives StageReadError; what
// decodes must write back no longer than it came and read back to the same records, bit for bit.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/corvel/StageReader.h"
#include "foundation/corvel/StageWriter.h"

using Corvel::StageReader;
using Corvel::StageWriter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Corvel::LevelDataStruct> records;
    try {
        records = StageReader::ReadAll({data, size});
    } catch (const Corvel::StageReadError&) {
        return 0;
    }
    const std::vector<unsigned char> bytes = StageWriter::WriteAll(records);
    if (bytes.size() > size) __builtin_trap();
    if (StageWriter::WriteAll(StageReader::ReadAll(bytes)) != bytes) __builtin_trap();
    return 0;
}

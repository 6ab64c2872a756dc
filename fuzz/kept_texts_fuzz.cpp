// Fuzzes the kept first-frame texts' file: any bytes, sealed with the check the file ends
// with so that the reading itself is reached, must open without a crash or a stall; a
// first frame that draws nothing afterwards leaves the file as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/render/text_picture_store.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_folder.h"

using fuzzing::Check;
using fuzzing::ReadAll;

using engine::TextPictureStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::uint64_t check = TextPictureStore::CheckOf(bytes.data(), bytes.size());
    char sealed[sizeof check];
    std::memcpy(sealed, &check, sizeof check);
    bytes.append(sealed, sizeof check);
    const std::string file = fuzzing::ScratchFolder() + "/first_frame_texts.bin";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    TextPictureStore::Reset();
    (void)TextPictureStore::Open(file);
    Check(TextPictureStore::Recording());
    (void)TextPictureStore::Serves(540, 960);
    TextPictureStore::FinishFirstFrame(540, 960);
    Check(!TextPictureStore::Recording());
    Check(ReadAll(file) == bytes);
    TextPictureStore::Reset();
    return 0;
}

// Fuzzes the preferences file loader: any bytes as prefs.json must open without a crash,
// a damaged file must be kept aside unchanged, and whatever was loaded must survive a
// write and a reopen exactly. The bytes are also stored as a text entry and as a key.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "engine/content/utf8.h"
#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_folder.h"

using fuzzing::Check;
using fuzzing::ReadAll;

using engine::PrefsStore;

namespace {

using Snapshot = std::map<std::string, std::variant<int, std::string>>;

Snapshot Take() {
    Snapshot s;
    for (const auto& key : PrefsStore::Keys()) {
        const std::string sentinel = "\x01no text\x01";
        const std::string text = PrefsStore::GetString(key, sentinel);
        if (text != sentinel) {
            s[key] = text;
        } else {
            s[key] = PrefsStore::GetInt(key, 0);
        }
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string folder = fuzzing::ScratchFolder();
    const std::string file = folder + "/prefs.json";
    fuzzing::ClearScratch();
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

    PrefsStore::Reset();
    const bool sound = PrefsStore::Open(folder);
    if (!sound) Check(ReadAll(file + ".damaged-1") == bytes);
    const Snapshot loaded = Take();

    // Force a write of what was loaded and read it back.
    PrefsStore::SetInt("\x02sentinel", 1);
    PrefsStore::DeleteKey("\x02sentinel");
    PrefsStore::Close();
    Check(PrefsStore::Open(folder));
    Check(Take() == loaded);

    // The bytes as a text entry and as a key.
    PrefsStore::SetString("fuzz", bytes);
    PrefsStore::SetInt(bytes, 7);
    Check(PrefsStore::Flush() && PrefsStore::WaitForWrites());
    PrefsStore::Reset();
    Check(PrefsStore::Open(folder));
    Check(PrefsStore::GetString("fuzz") == engine::Utf8::Sanitize(bytes) || bytes == "fuzz");
    Check(PrefsStore::GetInt(bytes, -1) == 7);
    PrefsStore::Reset();
    return 0;
}

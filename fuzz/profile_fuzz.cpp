// Fuzzes the profile record reader and the profile store's load: any text must read as a
// record or fail with a reason, a record read must write and read back to the same text,
// and an unreadable stored text must leave the default record and a backup copy.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/content/utf8.h"
#include "engine/core/log.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs_store.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_folder.h"
#include "game/foundation/profile.h"

using fuzzing::Check;

using engine::JsonRecord;
using engine::PrefsStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        fuzzing::ClearScratch();
        return PrefsStore::Open(fuzzing::ScratchFolder());
    }();
    Check(ready);
    const std::string text(reinterpret_cast<const char*>(data), size);

    kelvane::ProfileData record;
    std::string error;
    const bool readable = JsonRecord::FromJson(text, record, &error);
    if (readable) {
        const std::string once = JsonRecord::ToJson(record);
        kelvane::ProfileData again;
        Check(JsonRecord::FromJson(once, again));
        Check(JsonRecord::ToJson(again) == once);
    } else {
        Check(!error.empty());
    }

    PrefsStore::DeleteAll();
    PrefsStore::SetString("Kelvane_ProfileData", text);
    const std::string stored = PrefsStore::GetString("Kelvane_ProfileData");
    kelvane::Profile profile;
    profile.Load();
    kelvane::ProfileData expected;
    if (stored.empty() || JsonRecord::FromJson(stored, expected)) {
        Check(JsonRecord::ToJson(profile.Data()) == JsonRecord::ToJson(expected));
        Check(!PrefsStore::HasKey("Kelvane_ProfileData_Unreadable"));
    } else {
        kelvane::ProfileData fresh;
        Check(JsonRecord::ToJson(profile.Data()) == JsonRecord::ToJson(fresh));
        Check(PrefsStore::GetString("Kelvane_ProfileData_Unreadable") == stored);
    }
    return 0;
}

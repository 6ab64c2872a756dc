#pragma once
// generic::Profile<T, D>: loads, saves, clears, exports and imports one record D as a JSON
// text under one key of the preferences store. T is the store type itself; D a
// BaseProfileData that can be created empty.
//
// - Load and Clear put a new record object in place of the old one. The old one stays
//   alive as long as the store, so a part that kept it goes on changing a record that is
//   no longer saved, but never a destroyed one.
// - A stored text that cannot be read as a record is not lost: Load logs one error line,
//   copies the text to the backup key MainSaveKey() + "_Unreadable" (then "_Unreadable_2",
//   ... when that one holds another text), flushes, and goes on with the default record.
//   The next save point writes the default record under the main key; the backup stays.
// Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/content/utf8.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/json_record.h"
#include "engine/platform/prefs_store.h"
#include "game/foundation/logger.h"

namespace kelvane::generic {

template <typename T, typename D>
class Profile {
public:
    Profile() : m_data(std::make_unique<D>()) {}
    virtual ~Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    /// The record in memory (a default one until Load).
    D& Data() { return *m_data; }
    const D& Data() const { return *m_data; }

    /// Takes a fresh default record; when the store holds a text under MainSaveKey(),
    /// replaces it with the record read from that text and calls Init, saving at once when
    /// Init asks for it. No text: the default record stays and nothing is saved.
    void Load();
    /// Writes the record's JSON under MainSaveKey() and flushes the store.
    void Save();
    /// Takes a fresh default record and saves it.
    void Clear();
    /// Writes the record's JSON (the text Save would store) to "profile_<s>.log" in the data
    /// folder, s the whole seconds of the local clock since 0001-01-01, and logs
    /// "Saved to <path>".
    void SaveToFile();
    /// Stores the file's whole text under MainSaveKey() and flushes, then logs "Profile
    /// loaded from <filename>". Data is untouched: the next Load reads the text, and a Save
    /// before it overwrites it. A file that cannot be read is logged and changes nothing.
    void LoadFromFile(const std::string& filename);

protected:
    /// "null" for no record, else the decimal text of the record's hash code.
    virtual std::string GetObjString(const D* obj) const {
        return obj ? std::to_string(std::hash<const void*>{}(obj)) : std::string("null");
    }
    /// The preferences key of the stored record.
    virtual std::string MainSaveKey() const { return "Kelvane_ProfileData"; }

private:
    void SetData(std::unique_ptr<D> data) {
        if (m_data) _retired.push_back(std::move(m_data));
        m_data = std::move(data);
    }
    void KeepUnreadable(const std::string& text, const std::string& error);
    void Log(const std::string& msg) const {
        Logger::Log(std::string(typeid(T).name()) + "(" +
                    std::to_string(std::hash<const void*>{}(this)) + "). " + msg);
    }

    std::unique_ptr<D> m_data;
    std::vector<std::unique_ptr<D>> _retired;  // replaced records others may still hold
};

template <typename T, typename D>
void Profile<T, D>::Load() {
    SetData(std::make_unique<D>());
    const std::string text = engine::PrefsStore::GetString(MainSaveKey(), "");
    if (text.empty()) return;
    auto loaded = std::make_unique<D>();
    std::string error;
    if (!engine::JsonRecord::FromJson(text, *loaded, &error)) {
        KeepUnreadable(text, error);
        return;
    }
    m_data->DeInit();
    m_data = std::move(loaded);
    if (m_data->Init()) Save();
}

template <typename T, typename D>
void Profile<T, D>::KeepUnreadable(const std::string& text, const std::string& error) {
    // Without this copy the next save point would overwrite the player's only copy.
    const std::string stored = engine::Utf8::Sanitize(text);
    std::string key;
    for (int n = 1;; ++n) {
        key = MainSaveKey() + "_Unreadable";
        if (n > 1) key.append("_").append(std::to_string(n));
        if (!engine::PrefsStore::HasKey(key) || engine::PrefsStore::GetString(key) == stored) break;
    }
    engine::PrefsStore::SetString(key, stored);
    engine::PrefsStore::Flush();
    engine::Log::Error("Profile under \"" + MainSaveKey() + "\" cannot be read (" + error +
                       "); kept its text under \"" + key + "\" and started a new profile");
}

template <typename T, typename D>
void Profile<T, D>::Save() {
    engine::PrefsStore::SetString(MainSaveKey(), engine::JsonRecord::ToJson(*m_data));
    engine::PrefsStore::Flush();
}

template <typename T, typename D>
void Profile<T, D>::Clear() {
    SetData(std::make_unique<D>());
    Save();
}

template <typename T, typename D>
void Profile<T, D>::SaveToFile() {
    // Whole seconds, fraction dropped; the name holds nothing but the number.
    const double now = engine::WallClock::Seconds();
    const long long seconds = (now >= 0.0 && now < 9.0e18) ? static_cast<long long>(now) : 0;
    const std::string path =
        engine::DataFolder::Path() + "/profile_" + std::to_string(seconds) + ".log";
    std::string why;
    if (!engine::AtomicFile::Write(path, engine::JsonRecord::ToJson(*m_data), &why)) {
        engine::Log::Error("Profile could not be saved to " + path + " (" + why + ")");
        return;
    }
    engine::Log::Info("Saved to " + path);
}

template <typename T, typename D>
void Profile<T, D>::LoadFromFile(const std::string& filename) {
    std::string text, why;
    if (!engine::AtomicFile::Read(filename, text, &why, nullptr)) {
        engine::Log::Error("Profile file " + filename + " cannot be read (" + why + ")");
        return;
    }
    engine::PrefsStore::SetString(MainSaveKey(), text);
    engine::PrefsStore::Flush();
    engine::Log::Info("Profile loaded from " + filename);
}

}  // namespace kelvane::generic

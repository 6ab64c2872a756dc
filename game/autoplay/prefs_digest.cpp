#include "game/autoplay/prefs_digest.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/prefs_store.h"

namespace kelvane {

namespace {

// An entry as the digest sees it: 'i' and the decimal int, or 's' and the text.
using Entries = std::map<std::string, std::pair<char, std::string>>;

std::string Text(const Entries& entries) {
    // FNV-1a over key, kind and value, each closed by a zero byte.
    std::uint64_t h = 14695981039346656037ULL;
    auto feed = [&h](const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
        h = (h ^ 0u) * 1099511628211ULL;
    };
    for (const auto& [key, value] : entries) {
        feed(key);
        feed(std::string(1, value.first));
        feed(value.second);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return "entries=" + std::to_string(entries.size()) + " digest=" + hex;
}

}  // namespace

std::string PrefsDigest::OfStore() {
    // A text can never read as this marker, so it tells an int entry from a text one.
    static const std::string kNotText("\xff\xfe", 2);
    Entries entries;
    for (const std::string& key : engine::PrefsStore::Keys()) {
        const std::string text = engine::PrefsStore::GetString(key, kNotText);
        if (text == kNotText)
            entries[key] = {'i', std::to_string(engine::PrefsStore::GetInt(key))};
        else
            entries[key] = {'s', text};
    }
    return Text(entries);
}

std::optional<std::string> PrefsDigest::OfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    Entries entries;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            entries[key] = {'s', value.get<std::string>()};
        } else if (value.is_number_integer()) {
            const long long n = value.get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return std::nullopt;
            entries[key] = {'i', std::to_string(n)};
        } else {
            return std::nullopt;
        }
    }
    return Text(entries);
}

}  // namespace kelvane

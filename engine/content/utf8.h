#pragma once
// Strict UTF-8 checks for text that is stored as JSON strings.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    /// True when the bytes are well-formed UTF-8: shortest forms only, no surrogate code
    /// points (U+D800..U+DFFF), nothing above U+10FFFF.
    static bool IsValid(std::string_view text);
    /// Offset of the first byte that starts an ill-formed sequence; npos when valid.
    static std::size_t FirstInvalid(std::string_view text);
    /// The text with every ill-formed sequence replaced by U+FFFD.
    static std::string Sanitize(std::string_view text);
};

}  // namespace engine

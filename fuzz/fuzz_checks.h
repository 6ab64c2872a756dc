#pragma once
// What the fuzz targets check with: a failed check stops the run at once, as a finding.
#include <fstream>
#include <iterator>
#include <string>

namespace fuzzing {

/// Stops the process with a trap (a finding, the input kept) when ok is false.
inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

/// The whole file's bytes; empty when it cannot be read.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fuzzing

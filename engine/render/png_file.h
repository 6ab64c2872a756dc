#pragma once
// PngFile: PNG images read into and written from 32-bit pixels, each a uint32 holding
// 0xAARRGGBB (SDL's ARGB8888 layout), rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngFile {
public:
    /// Reads the PNG file (any colour type and bit depth, converted to 8-bit ARGB) into
    /// width x height pixels. False with a reason when it is missing or not a sound PNG.
    static bool Read(const std::string& path, int& width, int& height,
                     std::vector<std::uint32_t>& pixels, std::string& why);
    /// Writes the pixels as an 8-bit RGBA PNG; pitchBytes is the distance between rows.
    /// False with a reason on failure (a partly written file is removed).
    static bool Write(const std::string& path, int width, int height, const void* pixels,
                      int pitchBytes, std::string& why);
};

}  // namespace engine

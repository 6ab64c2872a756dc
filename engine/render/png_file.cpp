/*
 * Converts between PNG files and 32-bit pixel buffers through libpng's simplified png_image
 * interface. Both directions use BGRA byte order and report failure as false, with libpng's
 * message or a fallback text in why.
 */
#include "engine/render/png_file.h"

#include <png.h>

#include <cstdio>
#include <limits>

namespace engine {

namespace {
// The largest image side taken: a bigger one is far beyond any screen and its pixels could
// overflow the sizes below.
constexpr png_uint_32 kMaxSide = 16384;
}  // namespace

bool PngFile::Read(const std::string& path, int& width, int& height,
                   std::vector<std::uint32_t>& pixels, std::string& why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        why = image.message[0] ? image.message : "not a PNG file";
        png_image_free(&image);
        return false;
    }
    // Checked after the header is read and before the buffer is allocated, so a huge claimed size
    // costs no memory. The largest accepted image takes 16384 * 16384 * 4 bytes, or 1 GiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        why = "image size " + std::to_string(image.width) + "x" + std::to_string(image.height) +
              " is out of range";
        png_image_free(&image);
        return false;
    }
    // BGRA bytes are the little-endian layout of a 0xAARRGGBB word.
    image.format = PNG_FORMAT_BGRA;
    pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    // A row stride of 0 means tightly packed rows. The buffer was already overwritten, so failure
    // empties it; width and height are set only on success.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        why = image.message[0] ? image.message : "the image data is damaged";
        png_image_free(&image);
        pixels.clear();
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool PngFile::Write(const std::string& path, int width, int height, const void* pixels,
                    int pitchBytes, std::string& why) {
    // The side limits are tested first, which keeps width * 4 within an int; a width of 100 needs
    // a pitch of at least 400.
    if (width < 1 || height < 1 || width > static_cast<int>(kMaxSide) ||
        height > static_cast<int>(kMaxSide) || pitchBytes < width * 4 || !pixels) {
        why = "no image to write";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    // libpng counts the stride in components, which are single bytes in this format, so the byte
    // pitch fits as it is.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, pitchBytes, nullptr)) {
        why = image.message[0] ? image.message : "the file cannot be written";
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

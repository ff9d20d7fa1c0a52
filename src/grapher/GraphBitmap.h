#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The saved graph picture: the plot area with its frame and a margin of two pixels all round.
inline constexpr int kGraphBitmapWidth = 234;
inline constexpr int kGraphBitmapHeight = 176;

struct PaletteColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The sixteen colours of a saved graph, by index.
extern const std::array<PaletteColor, 16> kGraphPalette;

// The palette entry nearest to a colour (squared distance in red, green and blue; the lower
// index on a tie). Every palette colour maps to its own entry, so a picture painted in palette
// colours comes back unchanged, without dithering.
int NearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue);

// A picture of palette indices (0..15), rows top first.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height

    IndexedPicture() = default;
    IndexedPicture(int w, int h, uint8_t fill = 1)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Bytes in one stored row: 4 bits a pixel, padded to a multiple of four bytes.
int BitmapRowSize(int width);

// The 4-bit BMP file of the picture: the 14-byte file header, the 40-byte information header,
// the 16-entry palette (blue, green, red, 0), then the rows bottom first, two pixels a byte with
// the left one in the high nibble, padding bytes zero. Indices above 15 are stored as 15.
std::vector<uint8_t> EncodeBitmap4(const IndexedPicture& picture);

/*
 * Holds the sixteen-colour palette of a saved graph, matches any colour to it and turns a picture
 * of palette indices into BMP bytes in memory. NearestPaletteIndex hands out positions in
 * kGraphPalette, and EncodeBitmap4 writes that same table into the file, so the order of the
 * entries ties pixels to colours. Writing the bytes to disk is left to the caller.
 */
#include "grapher/GraphBitmap.h"

#include <algorithm>

const std::array<PaletteColor, 16> kGraphPalette = {{
    {0, 0, 0},
    {255, 255, 255},
    {132, 132, 132},
    {198, 198, 198},
    {132, 0, 0},
    {255, 0, 0},
    {132, 132, 0},
    {255, 255, 0},
    {0, 134, 0},  // 134, not 132: the stored palette has it so
    {0, 255, 0},
    {0, 132, 132},
    {0, 255, 255},
    {0, 0, 132},
    {0, 0, 255},
    {132, 0, 132},
    {255, 0, 255},
}};

int NearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < static_cast<int>(kGraphPalette.size()); ++i) {
        const PaletteColor& p = kGraphPalette[i];
        const long dr = long{red} - p.red;
        const long dg = long{green} - p.green;
        const long db = long{blue} - p.blue;
        const long distance = dr * dr + dg * dg + db * db;
        // -1 means nothing measured yet, so the first entry is taken whatever its distance.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int BitmapRowSize(int width) {
    // Rounds the row's bits up to whole 32-bit words: width 234 is 936 bits, (936 + 31) / 32 = 30
    // words, 120 bytes, of which 117 hold pixels.
    return (width * 4 + 31) / 32 * 4;
}

namespace {

// Shifting puts the low byte first whatever the host's byte order; bits above the sixteenth are
// dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBitmap4(const IndexedPicture& picture) {
    constexpr uint32_t kFileHeaderSize = 14;
    constexpr uint32_t kInfoHeaderSize = 40;
    constexpr uint32_t kPaletteSize = 16 * 4;
    constexpr uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
    // A negative size counts as 0 and gives headers and palette without rows.
    const int width = std::max(picture.width, 0);
    const int height = std::max(picture.height, 0);
    const uint32_t rowSize = static_cast<uint32_t>(BitmapRowSize(width));
    const uint32_t imageSize = rowSize * static_cast<uint32_t>(height);

    std::vector<uint8_t> out;
    out.reserve(kPixelOffset + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, kPixelOffset + imageSize);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kPixelOffset);

    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));  // positive: bottom row first
    Put16(out, 1);                              // planes
    Put16(out, 4);                              // bits per pixel
    Put32(out, 0);                              // no compression
    Put32(out, imageSize);
    Put32(out, 0);  // resolution unknown
    Put32(out, 0);
    Put32(out, 16);  // colours used
    Put32(out, 0);   // all colours important

    for (const PaletteColor& p : kGraphPalette) {
        out.push_back(p.blue);
        out.push_back(p.green);
        out.push_back(p.red);
        out.push_back(0);
    }

    for (int y = height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        // The row must start as zeros, because the nibbles are or-ed in below.
        out.resize(rowStart + rowSize, 0);
        for (int x = 0; x < width; ++x) {
            // Clamped before packing, since a larger index in the low nibble would spill into its
            // left neighbour. Indices 1 and 5 side by side make 0x15.
            const uint8_t index = std::min<uint8_t>(picture.At(x, y), 15);
            out[rowStart + x / 2] |= (x % 2 == 0) ? static_cast<uint8_t>(index << 4) : index;
        }
    }
    return out;
}

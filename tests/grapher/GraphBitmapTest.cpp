/*
 * Checks the bitmap file made from a graph picture, byte by byte and through a second reader.
 * EncodeBitmap4 turns an IndexedPicture, one palette index per pixel, into headers, a palette and
 * rows of two pixels per byte; the tests look up fields and pixels at fixed offsets in that
 * result. Qt's own BMP reader then decodes a patterned picture as an independent check. The last
 * test writes a model's picture to disk and looks at the file, its permissions and the link used
 * to reach it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "grapher/GraphBitmap.h"
#include "grapher/GraphImageFile.h"
#include "grapher/GraphModel.h"
#include "grapher/GraphPainter.h"

namespace {

// BMP stores numbers with the lowest byte first, so the loop starts at the last byte and shifts it
// up. The file size 21238 is 0x52F6 and lies in the file as F6 52 00 00. The call to at() throws
// if a field lies beyond the end of the data.
uint32_t Read(const std::vector<uint8_t>& bytes, int offset, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | bytes.at(offset + i);
    }
    return v;
}

std::vector<uint8_t> GraphFile(const IndexedPicture& picture) {
    return EncodeBitmap4(picture);
}

// A new picture is filled with index 1, which is white in the palette.
IndexedPicture Blank() {
    return IndexedPicture(kGraphBitmapWidth, kGraphBitmapHeight);
}

struct HeaderField {
    const char* name;
    int offset;
    int size;
    uint32_t value;
};

void PrintTo(const HeaderField& f, std::ostream* os) {
    *os << f.name;
}

class BitmapHeader : public testing::TestWithParam<HeaderField> {};

TEST_P(BitmapHeader, HoldsTheStoredValue) {
    const HeaderField& f = GetParam();
    EXPECT_EQ(Read(GraphFile(Blank()), f.offset, f.size), f.value);
}

// The sizes depend on each other: 14 + 40 header bytes and 16 palette entries of 4 bytes put the
// pixels at 118; 176 rows of 120 bytes make 21120, and the sum is 21238. The signature is written
// with M in the high byte because Read takes the low byte first.
const HeaderField kHeader[] = {
    {"Signature", 0, 2, 'B' | ('M' << 8)},
    {"FileSize", 2, 4, 21238},
    {"Reserved1", 6, 2, 0},
    {"Reserved2", 8, 2, 0},
    {"PixelOffset", 10, 4, 118},
    {"HeaderSize", 14, 4, 40},
    {"Width", 18, 4, 234},
    {"HeightPositiveForBottomUp", 22, 4, 176},
    {"Planes", 26, 2, 1},
    {"BitsPerPixel", 28, 2, 4},
    {"NoCompression", 30, 4, 0},
    {"ImageSize", 34, 4, 21120},
    {"HorizontalResolution", 38, 4, 0},
    {"VerticalResolution", 42, 4, 0},
    {"ColoursUsed", 46, 4, 16},
    {"ImportantColours", 50, 4, 0},
};

INSTANTIATE_TEST_SUITE_P(Graph, BitmapHeader, testing::ValuesIn(kHeader),
                         [](const auto& info) { return std::string(info.param.name); });

// 234 pixels of 4 bits need 117 bytes, and BMP rows are filled up to a multiple of four, hence
// 120.
TEST(GraphBitmap, FileIsHeadersPaletteAndRowsOf120Bytes) {
    EXPECT_EQ(BitmapRowSize(kGraphBitmapWidth), 120);
    EXPECT_EQ(GraphFile(Blank()).size(), 14u + 40u + 64u + 176u * 120u);
    EXPECT_EQ(GraphFile(Blank()).size(), 21238u);
}

struct PaletteCase {
    int index;
    uint8_t red, green, blue;
};

TEST(GraphBitmap, PaletteIsStoredBlueGreenRedZero) {
    const PaletteCase kPalette[] = {
        {0, 0, 0, 0},    {1, 255, 255, 255}, {2, 132, 132, 132}, {3, 198, 198, 198},
        {4, 132, 0, 0},  {5, 255, 0, 0},     {6, 132, 132, 0},   {7, 255, 255, 0},
        {8, 0, 134, 0},  {9, 0, 255, 0},     {10, 0, 132, 132},  {11, 0, 255, 255},
        {12, 0, 0, 132}, {13, 0, 0, 255},    {14, 132, 0, 132},  {15, 255, 0, 255},
    };
    const std::vector<uint8_t> bytes = GraphFile(Blank());
    for (const PaletteCase& c : kPalette) {
        // The palette follows the 54 header bytes. Entry 5, red, starts at 74 and reads 0, 0, 255,
        // 0.
        const int at = 54 + 4 * c.index;
        SCOPED_TRACE(c.index);
        EXPECT_EQ(bytes[at], c.blue);
        EXPECT_EQ(bytes[at + 1], c.green);
        EXPECT_EQ(bytes[at + 2], c.red);
        EXPECT_EQ(bytes[at + 3], 0);
    }
}

struct ColourCase {
    const char* name;
    uint8_t red, green, blue;
    int index;
};

// Painted colours need not be in the palette: grid grey 192 goes to the entry with 198. On equal
// distance the lower index wins, so (0, 0, 66), which is 66 from both black and dark blue, gives
// 0.
TEST(GraphBitmap, PaintedColoursMapToTheirEntries) {
    const ColourCase kColours[] = {
        {"frame", 0, 0, 0, 0},
        {"background", 255, 255, 255, 1},
        {"grid", 192, 192, 192, 3},
        {"axes", 0, 130, 132, 10},
        {"curve 1", 255, 0, 0, 5},
        {"curve 2", 0, 255, 0, 9},
        {"curve 3 and data points", 0, 0, 255, 13},
        {"dark green", 0, 134, 0, 8},
        {"smoothed text edge", 128, 128, 128, 2},
        {"halfway between black and dark blue goes to the lower index", 0, 0, 66, 0},
    };
    for (const ColourCase& c : kColours) {
        EXPECT_EQ(NearestPaletteIndex(c.red, c.green, c.blue), c.index) << c.name;
    }
    // An exact palette colour must find its own entry, so no two entries may be equal.
    for (int i = 0; i < 16; ++i) {
        const PaletteColor& p = kGraphPalette[i];
        EXPECT_EQ(NearestPaletteIndex(p.red, p.green, p.blue), i);
    }
}

struct PixelCase {
    const char* name;
    int x, y;
    uint8_t index;
};

TEST(GraphBitmap, PixelsSitInTheirRowAndNibble) {
    const PixelCase kPixels[] = {
        {"red at the top left, in the last row stored", 0, 0, 5},
        {"green at the bottom, in the first row stored", 1, 175, 9},
        {"blue at the right end of a row", 233, 88, 13},
        {"axis colour in a high nibble", 118, 90, 10},
    };
    IndexedPicture picture = Blank();
    for (const PixelCase& p : kPixels) {
        picture.At(p.x, p.y) = p.index;
    }
    const std::vector<uint8_t> bytes = GraphFile(picture);
    for (const PixelCase& p : kPixels) {
        // Rows are stored from the bottom up, so y = 175 is row 0. An even x sits in the high half
        // of the byte: the untouched white pixel at x = 0 and the green one at x = 1 share byte
        // 118 as 0x19.
        const uint8_t byte = bytes[118 + (175 - p.y) * 120 + p.x / 2];
        EXPECT_EQ(p.x % 2 == 0 ? byte >> 4 : byte & 0x0f, p.index) << p.name;
    }
    EXPECT_EQ(bytes[118], 0x19) << "the first row stored is the picture's bottom row";
}

TEST(GraphBitmap, RowPaddingIsZero) {
    // Filling with index 15 sets each pixel nibble to f, so the last pixel byte, 116, stands out
    // against the three zero bytes behind it.
    const std::vector<uint8_t> bytes = GraphFile(IndexedPicture(234, 176, 15));
    for (int row = 0; row < 176; ++row) {
        const int at = 118 + row * 120;
        EXPECT_EQ(bytes[at + 116], 0xff) << row;
        EXPECT_EQ(bytes[at + 117], 0) << row;
        EXPECT_EQ(bytes[at + 118], 0) << row;
        EXPECT_EQ(bytes[at + 119], 0) << row;
    }
}

TEST(GraphBitmap, QtReadsBackThePaintedPicture) {
    IndexedPicture picture = Blank();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The index changes with each step in x and in y, so a flipped row order or swapped
            // nibbles would give wrong colours.
            picture.At(x, y) = static_cast<uint8_t>((x + 3 * y) % 16);
        }
    }
    const std::vector<uint8_t> bytes = GraphFile(picture);
    QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "BMP");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(image.width(), 234);
    ASSERT_EQ(image.height(), 176);
    // Mismatches are counted so that one mistake does not print up to 41,184 messages.
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const PaletteColor& p = kGraphPalette[picture.At(x, y)];
            if (image.pixelColor(x, y) != QColor(p.red, p.green, p.blue)) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The picture is saved with the one safe save: a private file stays private, a link stays a
// link to the new picture.
TEST(WriteGraphBitmapTest, KeepsPermissionsAndWritesThroughALink) {
    // The process id in the name keeps test runs at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tav-graph-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "graph.bmp") << "earlier picture";
    std::filesystem::permissions(dir / "graph.bmp", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
    // The relative target is resolved from the link's own directory, so the link leads to the
    // graph.bmp beside it.
    std::filesystem::create_symlink("graph.bmp", dir / "link.bmp");
    CGraphModel model;
    ASSERT_TRUE(WriteGraphBitmap(model, QString::fromStdString((dir / "link.bmp").string())));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bmp"));
    // Reads the target, not the link: if saving had replaced the link with a file, the earlier
    // text would still be here.
    std::ifstream in(dir / "graph.bmp", std::ios::binary);
    const std::string saved(std::istreambuf_iterator<char>(in), {});
    const std::vector<uint8_t> expected = GraphBitmapBytes(RenderGraphImage(model, 1));
    EXPECT_EQ(saved, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(std::filesystem::status(dir / "graph.bmp").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::remove_all(dir);
}

}  // namespace

#include <gtest/gtest.h>

#include <QImage>

#include "grapher/GraphModel.h"
#include "grapher/GraphPainter.h"

using namespace PlotArea;

namespace {

CGraphModel Model(std::initializer_list<const char*> formulas, GraphRanges ranges = {}) {
    CGraphModel m;
    for (const char* text : formulas) {
        CFormulaEngine f;
        f.Parse(text);
        EXPECT_EQ(f.ResultText(), "");
        m.AddEquation(text, f);
    }
    m.SetAngleMode(AngleMode::kRadians);
    m.SetRanges(ranges);
    m.SetCoordinates(false);
    m.Resample();
    return m;
}

// The colour at a window pixel of a picture rendered at the given scale.
QColor At(const QImage& image, int x, int y, int scale = 1) {
    return image.pixelColor((x - kImageLeft) * scale, (y - kImageTop) * scale);
}

bool HasInk(const QImage& image, QRect windowRect) {
    for (int y = windowRect.top(); y <= windowRect.bottom(); ++y) {
        for (int x = windowRect.left(); x <= windowRect.right(); ++x) {
            if (At(image, x, y).lightness() < 128) {
                return true;
            }
        }
    }
    return false;
}

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrid(192, 192, 192);
const QColor kAxis(0, 130, 132);

TEST(GraphPainter, CurvesInTheirColoursAtTheSampledPixels) {
    const CGraphModel m = Model({"x", "x^2/10", "0-x"});
    const QImage image = RenderGraphImage(m);
    ASSERT_EQ(image.size(), QSize(234, 176));
    const QColor colours[3] = {kRed, kGreen, kBlue};
    for (int k = 0; k < 3; ++k) {
        for (int i : {3, 40, 200, 228}) {
            const PixelSample s = m.Samples(k)[i];
            ASSERT_TRUE(s.Has());
            EXPECT_EQ(At(image, s.x, s.y), colours[k]) << k << " column " << i;
        }
    }
}

TEST(GraphPainter, FrameGridAndAxes) {
    const QImage image = RenderGraphImage(Model({}));
    struct Case {
        int x, y;
        QColor colour;
    } cases[] = {
        {4, 89, kBlack},    {233, 89, kBlack}, {4, 260, kBlack},   {233, 260, kBlack},
        {234, 150, kWhite}, {3, 150, kWhite},  {150, 261, kWhite}, {150, 88, kWhite},
        {27, 100, kGrid},   {119, 100, kGrid}, {211, 259, kGrid},  {60, 107, kGrid},
        {60, 243, kGrid},   {28, 100, kWhite}, {60, 108, kWhite},  {118, 100, kAxis},
        {118, 259, kAxis},  {60, 175, kAxis},  {232, 175, kAxis},  {119, 175, kAxis},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(image, c.x, c.y), c.colour) << c.x << "," << c.y;
    }
    // "x=0" to the left of the vertical axis, "y=0" above the horizontal one.
    EXPECT_TRUE(HasInk(image, QRect(93, 91, 20, 10)));
    EXPECT_TRUE(HasInk(image, QRect(6, 161, 20, 10)));

    GraphRanges noOrigin{1, 10, 2, 12};
    const QImage plain = RenderGraphImage(Model({}, noOrigin));
    EXPECT_EQ(At(plain, 118, 100), kWhite);
    EXPECT_EQ(At(plain, 60, 175), kGrid);  // the grid line the axis lay on
    EXPECT_FALSE(HasInk(plain, QRect(93, 91, 20, 10)));
}

TEST(GraphPainter, LineJoinsSamplesAndCanBeOff) {
    CGraphModel m = Model({"1/x"});
    // The edge samples at (118, 260) and (119, 90) are joined by a near-vertical stroke.
    QImage image = RenderGraphImage(m);
    EXPECT_EQ(At(image, 118, 240), kRed);
    EXPECT_EQ(At(image, 119, 110), kRed);
    m.SetLine(false);
    image = RenderGraphImage(m);
    EXPECT_EQ(At(image, 118, 240), kAxis);
    EXPECT_EQ(At(image, 119, 110), kGrid);
    EXPECT_EQ(At(image, 120, 110), kRed);    // column 116's own pixel
    EXPECT_EQ(At(image, 118, 260), kBlack);  // an edge sample on the frame is covered by it
}

TEST(GraphPainter, CoordinateLabelsAndDataPoints) {
    CGraphModel m = Model({});
    m.SetCoordinates(true);
    m.SetRangeLabels({"-10", "10", "-10", "10"});
    m.ShowDataPoints(true);
    m.SetDataPoints({{0, 0}, {5, 5}, {50, 50}});
    const QImage image = RenderGraphImage(m);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(HasInk(image, QRect(9, 196 + 15 * k + 2, 40, 8))) << k;  // lower left
    }
    EXPECT_FALSE(HasInk(image, QRect(9, 107, 40, 8)));
    EXPECT_EQ(At(image, 118, 174), kBlue);  // the box (117, 173)-(121, 177)
    EXPECT_EQ(At(image, 175, 131), kBlue);  // (5, 5): pixel (176, 132)

    m.SetRanges({-10, 10, 0, 10});  // no horizontal axis: labels at the upper left
    m.Resample();
    const QImage upper = RenderGraphImage(m);
    EXPECT_TRUE(HasInk(upper, QRect(9, 107, 40, 8)));
    EXPECT_FALSE(HasInk(upper, QRect(9, 198, 40, 8)));
}

TEST(GraphPainter, LargerScaleDrawsAtDeviceResolution) {
    CGraphModel m = Model({"x"});
    m.SetCoordinates(true);
    m.SetRangeLabels({"-10", "10", "-10", "10"});
    const QImage image = RenderGraphImage(m, 2);
    ASSERT_EQ(image.size(), QSize(468, 352));
    const PixelSample s = m.Samples(0)[150];
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            EXPECT_EQ(image.pixelColor((s.x - 2) * 2 + dx, (s.y - 87) * 2 + dy), kRed);
        }
    }
    EXPECT_EQ(At(image, 4, 89, 2), kBlack);
    EXPECT_EQ(At(image, 27, 100, 2), kGrid);
    // Glyph edges fall inside logical pixels: the labels were not blown up from scale 1.
    int split = 0;
    for (int y = 196 * 2; y < 255 * 2; y += 2) {
        for (int x = 9 * 2; x < 60 * 2; x += 2) {
            const QRgb a = image.pixel(x - 4, y - 174);
            if (image.pixel(x - 3, y - 174) != a || image.pixel(x - 4, y - 173) != a) {
                ++split;
            }
        }
    }
    EXPECT_GT(split, 0);
}

// The colours on the pixels of a curve drawn steeply between two samples: only the curve's and
// the background's at scale 1, shades between them from scale 2 on.
TEST(GraphPainter, LinesBetweenSamplesAreSmoothFromScale2) {
    CGraphModel m = Model({"x*x*x/100"});
    m.SetGrid(false);
    for (int scale : {1, 2, 3}) {
        SCOPED_TRACE(scale);
        const QImage image = RenderGraphImage(m, scale);
        int shades = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                shades += c.red() == 255 && c.green() > 0 && c.green() < 255 ? 1 : 0;
            }
        }
        if (scale == 1) {
            EXPECT_EQ(shades, 0);
        } else {
            EXPECT_GT(shades, 100);
        }
        // The samples stay whole logical pixels in the curve's colour.
        const PixelSample s = m.Samples(0)[40];
        for (int d = 0; d < scale; ++d) {
            EXPECT_EQ(
                image.pixelColor((s.x - kImageLeft) * scale + d, (s.y - kImageTop) * scale + d),
                kRed);
        }
    }
}

}  // namespace

/*
 * Renders a graph model to an image and saves it as a 4-bit BMP or a PNG. The BMP path maps each
 * pixel to the palette and encodes the indices; the PNG path lets Qt encode into a memory buffer.
 * Both finish the bytes before SafeSave gets them, so a failed PNG encoding never reaches the
 * target path.
 */
#include "grapher/GraphImageFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <cerrno>

#include "grapher/GraphPainter.h"
#include "storage/SafeSave.h"

namespace {

bool Save(const QString& path, const char* data, size_t size) {
    // Qt paths are turned into the platform's file name bytes here, and the reason for a failure
    // is reduced to false.
    return static_cast<bool>(SafeSave(QFile::encodeName(path).toStdString(), {data, size}));
}

}  // namespace

IndexedPicture IndexedFromImage(const QImage& image) {
    // RGB32 stores one 32-bit QRgb per pixel, which the cast of the scan line below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    IndexedPicture picture(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            picture.At(x, y) = static_cast<uint8_t>(NearestPaletteIndex(
                static_cast<uint8_t>(qRed(line[x])), static_cast<uint8_t>(qGreen(line[x])),
                static_cast<uint8_t>(qBlue(line[x]))));
        }
    }
    return picture;
}

std::vector<uint8_t> GraphBitmapBytes(const QImage& image) {
    return EncodeBitmap4(IndexedFromImage(image));
}

bool WriteGraphBitmap(const CGraphModel& model, const QString& path) {
    const std::vector<uint8_t> bytes = GraphBitmapBytes(RenderGraphImage(model, 1));
    return Save(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

SaveResult WriteGraphFile(const CGraphModel& model, bool png, int scale, const std::string& path) {
    if (!png) {
        // A BMP is rendered at scale 1; the scale argument applies to PNG only.
        const std::vector<uint8_t> bytes = GraphBitmapBytes(RenderGraphImage(model, 1));
        return SafeSave(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!RenderGraphImage(model, scale).save(&buffer, "PNG")) {
        // QImage::save reports only true or false, so a failed encoding is given ENOMEM as its
        // system error.
        return SaveResult{SaveFailure::kSystem, ENOMEM};
    }
    return SafeSave(path, {data.constData(), static_cast<size_t>(data.size())});
}

bool WriteGraphPng(const CGraphModel& model, int scale, const QString& path) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!RenderGraphImage(model, scale).save(&buffer, "PNG")) {
        return false;
    }
    return Save(path, data.constData(), static_cast<size_t>(data.size()));
}

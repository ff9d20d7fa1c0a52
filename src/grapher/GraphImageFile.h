#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

#include "grapher/GraphBitmap.h"
#include "storage/SafeSave.h"

class CGraphModel;

// Every pixel of a painted picture as the index of its nearest palette entry.
IndexedPicture IndexedFromImage(const QImage& image);

// The bytes of the saved graph file for a painted picture: the 16-colour BMP.
std::vector<uint8_t> GraphBitmapBytes(const QImage& image);

// The picture of the plot area of model, as Save Graph writes it (234 x 176, at every scale
// of the window), written with SafeSave. False when the file could not be written.
bool WriteGraphBitmap(const CGraphModel& model, const QString& path);

// The same picture painted scale times larger, as a PNG file.
bool WriteGraphPng(const CGraphModel& model, int scale, const QString& path);

// One of them at a path of the file system's bytes, with the cause of a failure: the PNG at
// scale, else the bitmap.
SaveResult WriteGraphFile(const CGraphModel& model, bool png, int scale, const std::string& path);

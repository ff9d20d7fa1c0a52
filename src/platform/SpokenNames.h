#pragma once

#include <QString>

// What a screen reader says for a key: its caption in words ("X^2" is "x squared"). Captions
// without an entry ("Plot", "Cancel", "7") are spoken as they read.
QString SpokenName(const QString& caption);

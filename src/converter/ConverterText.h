#pragma once

#include <QString>
#include <string>

// Texts between the dialogs and the Qt-free core: names and rates travel as UTF-8, the core's
// "\r\n" line breaks become the edits' "\n".
inline std::string ToCore(const QString& text) {
    return text.toStdString();
}
inline QString FromCore(const std::string& text) {
    return QString::fromStdString(text);
}
inline QString ToLines(const std::string& text) {
    return FromCore(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

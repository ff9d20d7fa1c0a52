/*
 * Converts between QString and one-byte text one UTF-16 unit at a time, which keeps positions
 * equal on both sides.
 */
#include "modes/TextCrossing.h"

#include "modes/ModeText.h"

std::string ToEngineText(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out += u > 0xff ? '?' : static_cast<char>(u);
    }
    return out;
}

QString FromEngineText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString WithoutLeadingBlanks(const QString& text) {
    // One character crosses as one byte, so the counts agree.
    const std::string bytes = ToEngineText(text);
    const std::string_view kept = WithoutLeadingBlanks(std::string_view(bytes));
    // For two blanks and "1+2", 5 bytes less the 3 kept gives mid(2), taken from the original text
    // so that no character becomes "?".
    return text.mid(static_cast<qsizetype>(bytes.size() - kept.size()));
}

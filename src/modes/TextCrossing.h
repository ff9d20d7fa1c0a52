#pragma once

#include <QString>
#include <string>
#include <string_view>

// Text between the widgets and the engines, one character a byte: a character beyond one byte
// is none of the engines' and crosses as "?" ("π" gives "?", a character beyond U+FFFF "??"),
// so a line the engine reads and the line shown keep the same positions.
std::string ToEngineText(const QString& text);
// The engine's bytes back to characters, one each, as they crossed.
QString FromEngineText(std::string_view text);
// The text without the blanks before it, by the rule "=" reads an expression with
// (WithoutLeadingBlanks of the crossed text).
QString WithoutLeadingBlanks(const QString& text);

#pragma once

// Section, entry and value texts that must come back whole through the settings file: its
// punctuation, escapes, blanks at the ends, control characters and characters beyond ASCII.
#include <string>

struct Text {
    const char* name;
    std::string section, entry, text;
};

inline const Text kTexts[] = {
    {"spaces", "Config", "Matrix Colum Width", "60"},
    {"numbered section", "UserDefine_Convert_0", "ConvType", "inch -> cm"},
    {"slash and backslash", "A/B\\C", "x/y\\z", "1/2\\3"},
    {"percent", "50%", "%20", "%41"},
    {"ini punctuation", "[S]", "k=v;#", "a, b; c = \"d\" \\e"},
    {"general group", "General", "x", "y"},
    {"empty texts", "", "", ""},
    {"blanks kept", "History", "CalHistory1", "  1+2  "},
    {"control characters", "Macro0", "Formula",
     "x\n+1\r\t\x1b"
     "1f\a"},
    {"marker prefix", "Macro1", "Name", "@Invalid()"},
    {"non-ASCII", "Macro2", "Name", "\xCF\x80 \xE2\x89\x88 3.14 \xF0\x9F\x98\x80"},
    {"leading U+FEFF", "\xEF\xBB\xBFS", "\xEF\xBB\xBFk", "\xEF\xBB\xBFv"},
    {"no-break spaces at the ends", "\xC2\xA0S\xC2\xA0", "\xC2\xA0k\xC2\xA0",
     "\xC2\xA0"
     "1+2\xE3\x80\x80"},
};

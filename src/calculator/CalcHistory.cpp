/*
 * Reads the number back out of a history result entry, using atof for decimal and adding up the
 * digits for the integer bases.
 */
#include "calculator/CalcHistory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double ResultEntryValue(const std::string& entry) {
    char marker = 0;
    std::string number = entry;
    if (!entry.empty() && entry[0] == '=') {
        // "=[H]FF" has its marker at index 2 and its number from index 4; an entry too short for
        // either yields 0.
        marker = entry.size() > 2 ? entry[2] : 0;
        number = entry.size() > 4 ? entry.substr(4) : "";
    }
    int radix = marker == 'H' ? 16 : marker == 'B' ? 2 : marker == 'O' ? 8 : 10;
    if (radix == 10) {
        // atof stops at a comma: "1,234" would be read as 1.
        number.erase(std::remove(number.begin(), number.end(), ','), number.end());
        return std::atof(number.c_str());
    }
    double value = 0;
    const size_t n = number.size();
    for (size_t i = 0; i < n; ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(number[i])));
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit >= 0 && digit < radix) {
            value += digit * std::pow(static_cast<double>(radix), static_cast<double>(n - 1 - i));
        }
    }
    // The text is the 32-bit two's complement the integer modes compute in: the upper half of
    // the range is negative.
    constexpr double kTwoTo31 = 2147483648.0;
    // FFFFFFFF adds up to 4294967295; less 4294967296 that is -1.
    if (value >= kTwoTo31 && value < 2 * kTwoTo31) {
        value -= 2 * kTwoTo31;
    }
    return value;
}

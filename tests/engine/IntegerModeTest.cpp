/*
 * Tables for the engine's hexadecimal, binary and octal modes, which ExpectCases runs with base
 * mode 2, 3 and 4. They fix how many digits a number may have, how word operators are told from
 * digits, and which message a refused input gets. The last test repeats the limits with inputs of
 * about a million characters.
 */
#include <string>

#include "EngineCases.h"

namespace {

// Joins count copies with '*': Product("ff", 3) is "ff*ff*ff". A count below 2 still gives one
// copy.
std::string Product(const std::string& factor, int count) {
    std::string s = factor;
    for (int i = 1; i < count; ++i) {
        s += "*" + factor;
    }
    return s;
}

TEST(HexMode, Cases) {
    // A complement is a signed 32-bit value: not 3 is -4, so 2*not 3 is -8, although ffffffff as
    // typed stays 4294967295. The product of 33 factors is close to 2^1056 and overflows a double;
    // 32 factors would still fit below 2^1024.
    const Case cases[] = {
        {"sum", "ff+1", "", 256},
        {"eight digits", "FFFFFFFF", "", 4294967295.0},
        {"nine digits", "100000000", "Out of range(HEX MODE)"},
        {"add is a number", "add", "", 0xadd},
        {"cafe is a number", "cafe", "", 0xcafe},
        {"and", "f and 3", "", 3},
        {"and at the end", "5 and", kExprError},
        {"digit run before n", "1and", "1and is not supported."},
        {"upper-case digit run before n", "1AND 3", "1and is not supported."},
        {"long digit run before n", "12345678901234567890and 1",
         "123456789012345... is not supported."},
        {"letter run before n", "fand 3", "fand is not supported."},
        {"complement of 0", "not 0", "", -1},
        {"product of complement", "2*not 3", "", -8},
        {"sign of complement", "-not 5", "", 6},
        {"complement of a sign", "not -5", kExprError},
        {"double complement", "not not 5", kExprError},
        {"complement of all ones", "not ffffffff", "", 0},
        {"complement of an overflowed group", "not (" + Product("ffffffff", 33) + ")", kOutOfRange},
        {"division stays exact", "(7/2)*2", "", 7},
        {"division", "7/2", "", 3.5},
        {"shift", "1<<4", "", 16},
        {"shift right by 0", "16>>0", "", 0x16},
        {"negative shift count", "1<<-1", "", 0},
        {"division by zero", "5/0", "Division exceeded calculation limit."},
        {"power", "3^2", "^ is not supported."},
        {"factorial", "3!", "! is not supported."},
        {"remainder", "5%2", "% is not supported."},
        {"function at the end", "sin", kExprError},
        {"function", "sin 3", "sin is not supported."},
        {"pi", "pi+1", "pi is not supported."},
        {"and of all ones", "ffffffff and 1", "", 1},
        {"or into the sign bit", "80000000 or 0", "", -2147483648.0},
        {"sign after and", "5 and -3", kExprError},
        {"group after and", "5 and (-3)", "", 5},
        {"bitwise at sum level", "1+2 and 3", "", 3},
        {"unclosed group", "(1", "Not matched '(' and ')'."},
        {"closing before opening", "1)+(1", "Not matched '(' and ')'."},
        {"operator first", "and 1", kExprError},
        {"unknown character", "1#", "# is not supported."},
    };
    ExpectCases(cases, 2, 1);
}

TEST(BinMode, Cases) {
    // Here "1and 1" works, because a is no binary digit and the number ends at 1. In hexadecimal
    // the run goes on to "1a" and then meets n. 1 xnor 1 is the complement of 0, hence -1.
    const Case cases[] = {
        {"32 digits", std::string(32, '1'), "", 4294967295.0},
        {"33 digits", std::string(33, '1'), "Out of range(BIN MODE)"},
        {"xor", "101 xor 11", "", 6},
        {"xnor", "1 xnor 1", "", -1},
        {"or", "100 or 1", "", 5},
        {"and glued to a number", "1and 1", "", 1},
        {"digit of another base", "2", "2 is not supported."},
        {"digit after a run", "12", "2 is not supported."},
    };
    ExpectCases(cases, 3, 1);
}

TEST(OctMode, Cases) {
    // Eleven octal digits are 33 bits, so the largest number, 8^11 - 1 = 8589934591, is wider than
    // 32 bits.
    const Case cases[] = {
        {"11 digits", "77777777777", "", 8589934591.0},
        {"12 digits", "777777777777", "Out of range(OCT MODE)"},
        {"digit of another base", "8", "8 is not supported."},
        {"sum", "17+1", "", 16},
        {"not", "not 7", "", -8},
    };
    ExpectCases(cases, 4, 1);
}

TEST(IntegerModes, LongInputs) {
    // 1048576 characters. The message must still quote only the first 15 and then three dots.
    const size_t n = 1 << 20;
    const Case hex[] = {
        {"long digit run", std::string(n, 'a'), "Out of range(HEX MODE)"},
        {"long digit run before n", std::string(n, '1') + "and 1",
         "111111111111111... is not supported."},
        {"long word", std::string(n, 'z') + " 1", "zzzzzzzzzzzzzzz... is not supported."},
    };
    ExpectCases(hex, 2, 1);
    // All zeros, so the number of digits decides and not the value.
    const Case bin[] = {
        {"long digit run", std::string(n, '0'), "Out of range(BIN MODE)"},
    };
    ExpectCases(bin, 3, 1);
}

}  // namespace

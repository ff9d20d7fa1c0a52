/*
 * Translates key captions into words for speech by looking them up in one constant table.
 * SpokenName is the way in; it asks SpokenCaptions for the table and falls back to the caption
 * itself, so a new key needs an entry only when its caption does not read well aloud.
 */
#include "platform/SpokenNames.h"

#include <map>

namespace {

// The captions of the keypads and buttons that do not read as words.
const std::map<QString, QString>& SpokenCaptions() {
    static const std::map<QString, QString> table = {
        {"X^2", "x squared"},
        {"1/X", "Reciprocal"},
        {"SQRT", "Square root"},
        {"XthR", "x-th root"},
        {"Y^X", "y to the power of x"},
        {"Y^N", "y to the power of n"},
        {"10^X", "10 to the power of x"},
        {"e^X", "e to the power of x"},
        {"X!", "Factorial"},
        {"nPr", "Permutations"},
        {"nCr", "Combinations"},
        {"SIN", "Sine"},
        {"COS", "Cosine"},
        {"TAN", "Tangent"},
        {"ASIN", "Inverse sine"},
        {"ACOS", "Inverse cosine"},
        {"ATAN", "Inverse tangent"},
        {"SINH", "Hyperbolic sine"},
        {"COSH", "Hyperbolic cosine"},
        {"TANH", "Hyperbolic tangent"},
        {"LOG", "Common logarithm"},
        {"LN", "Natural logarithm"},
        {"EXP", "Exponential function"},
        {"Exp", "Exponent"},
        {"ABS()", "Absolute value"},
        {"INT()", "Integer part"},
        {"FRAC", "Fractional part"},
        {"Pi", "Pi"},
        {"(...)", "Parentheses"},
        {"(", "Open parenthesis"},
        {")", "Close parenthesis"},
        {"+", "Plus"},
        {"-", "Minus"},
        {"*", "Times"},
        {"/", "Divided by"},
        {"^", "To the power of"},
        {"%", "Percent"},
        {"=", "Equals"},
        {".", "Decimal point"},
        {"00", "Double zero"},
        {"<<", "Shift left"},
        {">>", "Shift right"},
        {"BS", "Backspace"},
        {"DEL", "Delete"},
        {"CLR", "Clear"},
        {"PB", "History"},
        {"MPB", "Matrix history"},
        {"M", "Memory"},
        {"M/C", "Memory and constants"},
        {"MEM", "Memory"},
        {"Mac", "Macros"},
        {"Cnv", "Unit converter"},
        {"F(X)", "Functions"},
        {"X-Var", "Variable x"},
        {"DEG", "Degrees"},
        {"RAD", "Radians"},
        {"DEC", "Decimal"},
        {"HEX", "Hexadecimal"},
        {"BIN", "Binary"},
        {"OCT", "Octal"},
        {"MVar", "Matrix names"},
        {"MOpers", "Matrix operations"},
        {"MTools", "Matrix tools"},
        {"MSize", "Matrix size"},
        {"M CLS", "Clear matrix cells"},
        {"[M1]", "Matrix M1"},
        {"[M2]", "Matrix M2"},
        {"[M3]", "Matrix M3"},
        {"[M Ans]", "Matrix M Ans"},
        {"\u03a3X", "Sum of x"},
        {"\u03a3X^2", "Sum of x squared"},
        {"\u03a3Y", "Sum of y"},
        {"\u03a3Y^2", "Sum of y squared"},
        {"\u03a3XY", "Sum of x times y"},
        {"\u03c3(n) of X", "Population standard deviation of x"},
        {"\u03c3(n-1) of X", "Sample standard deviation of x"},
        {"\u03c3(n) of Y", "Population standard deviation of y"},
        {"\u03c3(n-1) of Y", "Sample standard deviation of y"},
        {"X'", "Estimated x"},
        {"Y'", "Estimated y"},
        {"X1'", "First estimated x"},
        {"X2'", "Second estimated x"},
    };
    return table;
}

}  // namespace

// The whole caption must match, with no trimming and no search for parts: "X^2" is found, but
// "x^2" or "X^2 " would come back unchanged. An empty caption has no entry and stays empty.
QString SpokenName(const QString& caption) {
    const auto& table = SpokenCaptions();
    const auto it = table.find(caption);
    return it != table.end() ? it->second : caption;
}

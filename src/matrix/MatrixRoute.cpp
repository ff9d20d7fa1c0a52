#include "matrix/MatrixRoute.h"

namespace {

constexpr std::string_view kNames[] = {"[M1]", "[M2]", "[M3]", "[M Ans]"};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view name) {
    if (name.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i + name.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < name.size() && Lower(text[i + k]) == Lower(name[k])) {
            ++k;
        }
        if (k == name.size()) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool NamesMatrix(std::string_view expression) {
    for (std::string_view name : kNames) {
        if (expression.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

int FirstIncompleteMatrix(std::string_view expression, const MatrixStore& matrices) {
    for (int k = 0; k < 4; ++k) {
        if (ContainsIgnoringCase(expression, kNames[k]) &&
            !IsComplete(matrices[static_cast<size_t>(k)])) {
            return k;
        }
    }
    return -1;
}

std::string MatrixName(int index) {
    return index >= 0 && index < 4 ? std::string(kNames[index]) : std::string();
}

std::string InvalidMatrixMessage(int index) {
    return "Matrix " + MatrixName(index) + " is invalid";
}

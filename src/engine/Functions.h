#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The functions of expressions and formulas. The codes are the numbers function tokens carry.
enum class FunctionCode : int32_t {
    kSin = 41,
    kCos = 42,
    kTan = 43,
    kAsin = 44,
    kAcos = 45,
    kAtan = 46,
    kLog = 47,
    kLn = 48,
    kExp = 49,
    kSinh = 50,
    kCosh = 51,
    kTanh = 52,
    kSqrt = 53,
    kAbs = 54,
    kInt = 55,
    kFrac = 56,
};

// A function's value at x, degrees saying how angles are read and given; false when x lies
// outside its domain (the error then names the function: "tan exceeded calculation limit.").
using FunctionImpl = bool (*)(double x, bool degrees, double& result);

struct CalcFunction {
    std::string_view name;
    FunctionCode code;
    FunctionImpl apply;
};

using CalcFunctionTable = std::array<CalcFunction, 16>;

namespace engine_functions {
bool Sin(double x, bool degrees, double& result);
bool Cos(double x, bool degrees, double& result);
bool Tan(double x, bool degrees, double& result);
bool Asin(double x, bool degrees, double& result);
bool Acos(double x, bool degrees, double& result);
bool Atan(double x, bool degrees, double& result);
bool Sinh(double x, bool degrees, double& result);
bool Cosh(double x, bool degrees, double& result);
bool Tanh(double x, bool degrees, double& result);
bool Log(double x, bool degrees, double& result);
bool Ln(double x, bool degrees, double& result);
bool Exp(double x, bool degrees, double& result);
bool Sqrt(double x, bool degrees, double& result);
bool Abs(double x, bool degrees, double& result);
bool Int(double x, bool degrees, double& result);
bool Frac(double x, bool degrees, double& result);
}  // namespace engine_functions

namespace engine_shared {

// Every function: the word that calls it, its code and how it is computed.
inline constexpr CalcFunctionTable kFunctions = {{
    {"sin", FunctionCode::kSin, engine_functions::Sin},
    {"cos", FunctionCode::kCos, engine_functions::Cos},
    {"tan", FunctionCode::kTan, engine_functions::Tan},
    {"asin", FunctionCode::kAsin, engine_functions::Asin},
    {"acos", FunctionCode::kAcos, engine_functions::Acos},
    {"atan", FunctionCode::kAtan, engine_functions::Atan},
    {"sinh", FunctionCode::kSinh, engine_functions::Sinh},
    {"cosh", FunctionCode::kCosh, engine_functions::Cosh},
    {"tanh", FunctionCode::kTanh, engine_functions::Tanh},
    {"log", FunctionCode::kLog, engine_functions::Log},
    {"ln", FunctionCode::kLn, engine_functions::Ln},
    {"exp", FunctionCode::kExp, engine_functions::Exp},
    {"sqrt", FunctionCode::kSqrt, engine_functions::Sqrt},
    {"abs", FunctionCode::kAbs, engine_functions::Abs},
    {"int", FunctionCode::kInt, engine_functions::Int},
    {"frac", FunctionCode::kFrac, engine_functions::Frac},
}};

// The entry of a function token's code, nullptr for a code no function has.
const CalcFunction* FunctionOfCode(int32_t code);

}  // namespace engine_shared

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/CalcEngine.h"

// First byte: base mode (low two bits) and angle mode (third bit); the rest is the expression.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    CCalcEngine engine;
    engine.m_baseMode = (data[0] & 3) + 1;
    engine.m_angleMode = ((data[0] >> 2) & 1) + 1;
    engine.Evaluate(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const bool failed = !engine.m_resultText.empty();
    if (failed != (engine.m_error != 0) || (!failed && !std::isfinite(engine.m_result)) ||
        engine.m_tokenCount < 0 || engine.m_tokenCount > MAX_TOKENS) {
        __builtin_trap();
    }
    return 0;
}

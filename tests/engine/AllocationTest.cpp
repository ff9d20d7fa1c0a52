/*
 * Proves that successful evaluation leaves the heap alone, by replacing the global operator new
 * and delete for the whole test program and counting calls while a piece of work runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine/CalcEngine.h"
#include "engine/FormulaEngine.h"
#include "engine/FormulaEval.h"

// Counts heap allocations while a test switches counting on.
namespace {
bool g_counting = false;
int g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) {
        ++g_allocations;
    }
    // malloc(0) may return null, which would look like a failure, so a zero size asks for one
    // byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form is replaced as well, so that memory from malloc goes back to free.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

int AllocationsDuring(auto&& work) {
    g_allocations = 0;
    g_counting = true;
    work();
    g_counting = false;
    return g_allocations;
}

TEST(Allocation, SuccessfulEvaluateAllocatesNothing) {
    for (const char* text : {"2+3*sin(30)", "5c2+pi^2-ln 4", "LOG 100/(1<<3)"}) {
        SCOPED_TRACE(text);
        CCalcEngine engine;
        engine.SetAngleMode(AngleMode::kDegrees);
        // Built before counting starts and moved in, so the string's own buffer is not counted.
        std::string expression = text;
        EXPECT_EQ(AllocationsDuring([&] { engine.Evaluate(std::move(expression)); }), 0);
        EXPECT_EQ(engine.ResultText(), "");
    }
}

TEST(Allocation, EvaluateFormulaAllocatesNothing) {
    CFormulaEngine formula;
    formula.Parse("sin x^2+1/x");
    ASSERT_EQ(formula.ResultText(), "");
    CCalcEngine engine;
    engine.SetAngleMode(AngleMode::kRadians);
    EXPECT_EQ(AllocationsDuring([&] {
                  // Starts at 1 because 1/x has no value at 0; x runs from 0.01 to 6.9.
                  for (int i = 1; i <= 690; ++i) {
                      EvaluateFormula(formula, engine, i * 0.01);
                  }
              }),
              0);
    EXPECT_EQ(engine.ResultText(), "");
}

}  // namespace

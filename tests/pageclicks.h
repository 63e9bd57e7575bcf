// One click of each page on field texts, through in-memory fields and boxes, for the tests that
// look at what a click did rather than at its boxes.
#pragma once

#include <string>

#include "arithmetic.h"
#include "clickresult.h"
#include "comparison.h"
#include "doubleloop.h"
#include "fakes.h"
#include "page.h"
#include "pages.h"
#include "power.h"

namespace demos::testing
{

inline ClickResult clickArithmetic(const std::string &A, const std::string &B)
{
    MemoryField edit1(A), edit2(B);
    MemoryBox memo2, memo4;
    ArithmeticPage page{edit1, edit2, memo2, memo4};
    return arithmeticClick(page);
}

inline ClickResult clickComparison(const std::string &A, const std::string &B)
{
    MemoryField edit3(A), edit4(B);
    MemoryBox memo6, memo8;
    ComparisonPage page{edit3, edit4, memo6, memo8};
    return comparisonClick(page);
}

// The second text is left unread: page 3 has one field.
inline ClickResult clickDoubleLoop(const std::string &A, const std::string & = {})
{
    MemoryField edit5(A);
    MemoryBox memo10, memo12;
    MemoryBusy busy;
    DoubleLoopPage page{edit5, memo10, memo12, busy};
    return doubleLoopClick(page);
}

inline ClickResult clickPower(const std::string &basis, const std::string &expon)
{
    MemoryField edit6(basis), edit7(expon);
    MemoryBox memo15, memo16;
    MemoryBusy busy;
    PowerPage page{edit6, edit7, memo15, memo16, busy};
    return powerClick(page);
}

// A page's descriptor with its click.
struct PageClick {
    const pages::Page *page;
    ClickResult (*click)(const std::string &first, const std::string &second);
};

inline const PageClick arithmetic{&pages::arithmetic, clickArithmetic};
inline const PageClick comparison{&pages::comparison, clickComparison};
inline const PageClick doubleLoop{&pages::doubleLoop, clickDoubleLoop};
inline const PageClick power{&pages::power, clickPower};
inline const PageClick everyPage[] = {arithmetic, comparison, doubleLoop, power};

} // namespace demos::testing

// One click of each page on field texts, through in-memory fields and boxes, for the tests that
// look at what a click did rather than at its boxes.
#pragma once

#include <array>
#include <string>

#include "pages/clickresult.h"
#include "pages/memoryform.h"
#include "pages/page.h"
#include "pages/pages.h"

namespace tavelin::testing
{

inline ClickResult clickArithmetic(const std::string &A, const std::string &B)
{
    return clickOn(pages::arithmetic, std::array{A, B});
}

inline ClickResult clickComparison(const std::string &A, const std::string &B)
{
    return clickOn(pages::comparison, std::array{A, B});
}

// The second text is left unread: page 3 has one field.
inline ClickResult clickDoubleLoop(const std::string &A, const std::string & = {})
{
    return clickOn(pages::doubleLoop, std::array{A});
}

inline ClickResult clickPower(const std::string &basis, const std::string &expon)
{
    return clickOn(pages::power, std::array{basis, expon});
}

// A page's descriptor with its click.
struct PageClick {
    const pages::Page *page;
    ClickResult (*click)(const std::string &first, const std::string &second);
};

// Each made from the pages' descriptors directly: a table made at start-up from the other
// variables here could be made before them, as the order in which start-up makes variables
// defined in a header is fixed for none of them.
inline const PageClick arithmetic{&pages::arithmetic, clickArithmetic};
inline const PageClick comparison{&pages::comparison, clickComparison};
inline const PageClick doubleLoop{&pages::doubleLoop, clickDoubleLoop};
inline const PageClick power{&pages::power, clickPower};
inline const PageClick everyPage[] = {{&pages::arithmetic, clickArithmetic},
                                      {&pages::comparison, clickComparison},
                                      {&pages::doubleLoop, clickDoubleLoop},
                                      {&pages::power, clickPower}};

} // namespace tavelin::testing

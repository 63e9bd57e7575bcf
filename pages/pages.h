// The four pages' descriptors, in the order of their tabs.
#pragma once

#include <span>

#include "pages/page.h"

namespace tavelin::pages
{

extern const Page &arithmetic; // page 1: plus, minus, mal, geteilt
extern const Page &comparison; // page 2: unsigned against signed comparison
extern const Page &doubleLoop; // page 3: the timed double loop
extern const Page &power;      // page 4: powers by repeated multiplication

std::span<const Page> all();

} // namespace tavelin::pages

// What the teaching part says about each page, beside the page's descriptor: why its columns
// differ, what its step panel notes, and the known repairs of its register-level listing. A new
// page adds its row here and its texts in the files these functions live in.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "pages/clickresult.h"
#include "pages/page.h"
#include "teaching/repairs.h"

namespace tavelin::teaching
{

struct Difference;

struct PageTeaching {
    // Why a click's register-level lines differ from the high-level ones; none where the two
    // columns are not compared (page 3 shows times).
    std::vector<Difference> (*differences)(const ClickResult &click);
    // What the step panel says at a position of the step session; empty where there is nothing.
    std::string (*stepNote)(const machine::Program &program, const machine::State &state);
    // The known repairs of the register-level listing, for a learner's own version of it.
    std::span<const Repair> (*repairs)();
};

// The row of `page`; ends the program if a page has none (the two tables are out of step).
const PageTeaching &about(const pages::Page &page);

} // namespace tavelin::teaching

// The worksheet as the teacher gets it: a click's whole sheet, laid out on A4 pages as a PDF.
// Built only with the window, as the layout needs Qt's fonts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pages/memoryform.h"
#include "pages/pages.h"
#include "widgetapplication.h"
#include "worksheetprint.h"
#include "worksheets/worksheet.h"

namespace
{

namespace ws = tavelin::worksheet;

// The click is the page's own, run once; what is timed is what the dialog and the command line
// do with it: the sheet from the step model and its PDF.
void worksheetPdf(benchmark::State &state, const tavelin::pages::Page *page,
                  std::vector<std::string> numbers, std::uint64_t passes, ws::Version version)
{
    bench::needsApplication();
    const tavelin::ClickResult click = tavelin::clickOn(*page, numbers);
    ws::Options options;
    options.version = version;
    for (auto _ : state)
        benchmark::DoNotOptimize(::worksheetPdf(ws::sheetOf(*page, click, passes), options));
}

#define TAVELIN_PDF_BENCHMARK(name, page, numbers, passes, version)                                \
    BENCHMARK_CAPTURE(worksheetPdf, name, &page, numbers, passes, version)                         \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(5)                                                                           \
        ->DisplayAggregatesOnly()

namespace pages = tavelin::pages;
using Numbers = std::vector<std::string>;
TAVELIN_PDF_BENCHMARK(page1_A300_B300_class, pages::arithmetic, (Numbers{"300", "300"}), 3,
                      ws::Version::classroom);
TAVELIN_PDF_BENCHMARK(page4_expon0_both, pages::power, (Numbers{"3", "0"}), 3, ws::Version::both);
TAVELIN_PDF_BENCHMARK(page3_A0_mostPasses_both, pages::doubleLoop, (Numbers{"0"}),
                      ws::mostPassesInFull, ws::Version::both);

} // namespace

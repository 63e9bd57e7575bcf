// `make bench`: runs the benchmarks of benchmarks.cpp, then the start-up probes, and ends with
// one short table of what matters: each loop against the reference, their growth with A, the
// clicks, the step moves, the worksheets, and start-up time and memory against the same form in a
// plain window.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "startup.h"

namespace
{

// Benchmark figures are collected while the library runs, then turned into tables of ratios and
// verdicts. main() hands the library a Collector, which prints the usual report and files each
// aggregate under the benchmark's name; once the run is over the print functions look the figures
// up by those same strings. A name that was not measured yields NaN, which passes through the
// arithmetic and prints without a verdict, so a filtered run still gets its tables. The start-up
// section alone bypasses the Collector and spawns its own probe programs. The targets only choose
// the words "ok" and "over"; they do not affect the exit status.
constexpr double loopTarget = 1.10;
// A learner's version interpreted against native code, and one position of a long run.
constexpr double interpreterTarget = 5.0;
// Held against the slowest position, not against the mean printed beside it.
constexpr double positionTargetMs = 50;
constexpr double memoryTargetMiB = 64;
// Start-up against the same form in a plain window: the goal is 1.00, this the bar.
constexpr double startupTarget = 1.03;
// The first switch to a page, whose step panel is made then.
constexpr double firstSwitchTargetMs = 50;

// The console report as usual, and every aggregate kept in seconds per iteration.
class Collector : public benchmark::ConsoleReporter
{
public:
    // Single repetitions and failed runs are passed over. The library makes aggregates only when a
    // benchmark is repeated, so one that runs once leaves nothing here and later reads as NaN.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.error_occurred)
                continue;
            // Only the function name and the arguments form the key. The full name also carries
            // settings: "startClick/1/iterations:1/repeats:15/manual_time" is filed as
            // "startClick/1", the form the print functions ask for.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            // The adjusted time is in the benchmark's own unit and the multiplier is that unit's
            // count per second, so 2.5 ms becomes 2.5 / 1000 = 0.0025 s. The tables can then scale
            // every time alike, whatever unit a benchmark reports in.
            seconds_[name][run.aggregate_name] =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            wallSeconds_[name][run.aggregate_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // Counters keep the unit their benchmark gave them, with keys such as
            // "startClick/1:handled_ms". counter() must join the two names with the same colon.
            for (const auto &[counter, value] : run.counters)
                counters_[name + ":" + counter][run.aggregate_name] = value;
        }
    }

    // A user counter's aggregate; NaN when that benchmark was filtered out.
    double counter(const std::string &name, const std::string &counter,
                   const std::string &aggregate) const
    {
        const auto byName = counters_.find(name + ":" + counter);
        // Both levels are checked before at(), which would throw on a missing aggregate.
        if (byName == counters_.end() || !byName->second.count(aggregate))
            return std::nan("");
        return byName->second.at(aggregate);
    }

    // NaN when that benchmark was filtered out.
    double seconds(const std::string &name, const std::string &aggregate) const
    {
        return find(seconds_, name, aggregate);
    }

    // The wall time, or the time a benchmark measured itself (UseManualTime).
    double wallSeconds(const std::string &name, const std::string &aggregate) const
    {
        return find(wallSeconds_, name, aggregate);
    }

private:
    using Table = std::map<std::string, std::map<std::string, double>>;

    // A missing figure must be NaN and not 0: a ratio of 0 would pass every target and be reported
    // as "ok".
    static double find(const Table &table, const std::string &name, const std::string &aggregate)
    {
        const auto byName = table.find(name);
        if (byName == table.end() || !byName->second.count(aggregate))
            return std::nan("");
        return byName->second.at(aggregate);
    }

    // Keyed by benchmark name, then by aggregate, such as "min" or "median".
    Table seconds_;
    Table wallSeconds_;
    std::map<std::string, std::map<std::string, double>> counters_;
};

// NaN is tested first because every comparison with it is false, which would otherwise report an
// unmeasured figure as "over". A value equal to the target passes.
const char *verdict(double ratio, double target)
{
    return std::isnan(ratio) ? "" : ratio <= target ? "ok" : "over";
}

// How many element stores a loop makes for a given A, the divisor for its time per store. The
// register-level loop makes fewer: at A = 5000 it is 4999 * 4999 = 24990001 against 25000000. The
// test for A < 2 keeps A = 0 from counting as (-1) * (-1) = 1 store.
double stores(const char *loop, double A)
{
    if (std::strcmp(loop, "registerLevel") == 0)
        return A < 2 ? 0 : (A - 1) * (A - 1);
    return A * A;
}

// Each loop's time is divided by its own number of stores before the ratios are taken, so the
// register level gains nothing from making fewer of them.
void printLoops(const Collector &results)
{
    std::printf("\nPage 3, nanoseconds per store (CPU time, best of the repetitions; ratio to "
                "the reference, target <= %.2f)\n",
                loopTarget);
    std::printf("%8s %10s %11s %6s %5s %15s %6s %5s\n", "A", "reference", "high level", "ratio", "",
                "register level", "ratio", "");
    for (const int A : {5000, 10000, 20000}) {
        const std::string arg = '/' + std::to_string(A);
        // A best time of 0.1 s at A = 10000 is 0.1 / 10^8 * 10^9 = 1 ns per store. "min" is not
        // one of the library's built-in aggregates, so a benchmark read this way has to register
        // it with ComputeStatistics, as startClick does; otherwise the lookup gives NaN.
        const auto perStore = [&](const char *loop) {
            return results.seconds(std::string("doubleLoop/") + loop + arg, "min") /
                   stores(loop, A) * 1e9;
        };
        const double reference = perStore("reference");
        const double high = perStore("highLevel");
        const double reg = perStore("registerLevel");
        std::printf("%8d %10.3f %11.3f %6.2f %5s %15.3f %6.2f %5s\n", A, reference, high,
                    high / reference, verdict(high / reference, loopTarget), reg, reg / reference,
                    verdict(reg / reference, loopTarget));
    }
    // Doubling A should multiply the time by about as much as the stores: 4 for A * A, and (19999
    // / 9999)^2, about 4.0004, for the register level. A larger growth means that a single store
    // costs more at the larger size.
    const auto growth = [&](const char *loop) {
        return results.seconds(std::string("doubleLoop/") + loop + "/20000", "min") /
               results.seconds(std::string("doubleLoop/") + loop + "/10000", "min");
    };
    std::printf("Growth, time at A = 20000 over time at A = 10000: reference %.2f, high level "
                "%.2f, register level %.2f (stores grow by %.2f and %.2f)\n",
                growth("reference"), growth("highLevel"), growth("registerLevel"),
                stores("highLevel", 20000) / stores("highLevel", 10000),
                stores("registerLevel", 20000) / stores("registerLevel", 10000));
}

void printClicks(const Collector &results)
{
    std::printf("\nOne click through in-memory fields and boxes (CPU time, median)\n");
    // The second string of each row must match the Collector's key exactly; a mismatch shows only
    // as "nan" in the table.
    const struct {
        const char *label;
        const char *name;
    } clicks[] = {{"page 1, A = 300, B = 300", "arithmeticClick"},
                  {"page 2, A = 300, B = -5", "comparisonClick"},
                  {"page 4, basis 3, expon 0", "powerClick/expon0"},
                  {"page 4, basis 3, expon -1", "powerClick/exponMinus1"},
                  {"page 4, basis 3, expon 1000000", "powerClick/expon1000000"}};
    for (const auto &click : clicks)
        std::printf("  %-32s %12.3f us\n", click.label,
                    results.seconds(click.name, "median") * 1e6);
}

void printStepping(const Collector &results)
{
    std::printf(
        "\nPage 4's step session, basis 3, one move (CPU time, median; target < 1000 us)\n");
    // "Minus1" is how the benchmark's name spells -1. It is needed for the lookup and turned back
    // into "-1" for the printed row.
    for (const char *expon : {"2147483647", "Minus1"}) {
        for (const char *move : {"toEnd", "back", "step"}) {
            const std::string name = std::string("stepping/") + move + "_expon" + expon;
            std::printf("  %-6s expon %-11s %12.3f us\n", move,
                        std::strcmp(expon, "Minus1") == 0 ? "-1" : expon,
                        results.seconds(name, "median") * 1e6);
        }
    }
}

// Prints two tables against the same bar of 200 ms. The second appears only if its first benchmark
// was measured.
void printWorksheets(const Collector &results)
{
    std::printf(
        "\nA worksheet's data, the sheet and its CSV (CPU time, median; target < 200 ms)\n");
    const struct {
        const char *label;
        const char *name;
    } sheets[] = {{"page 1, A = 300, B = 300", "worksheet/page1_A300_B300"},
                  {"page 3, A = 0 (2^32 passes)", "worksheet/page3_A0"},
                  {"page 4, 3 hoch 0 (2^32 passes)", "worksheet/page4_expon0"},
                  {"page 3, A = 0, 99 passes in full", "worksheet/page3_A0_mostPasses"}};
    for (const auto &sheet : sheets) {
        // Converted to milliseconds before the verdict, since the bar of 200 is in milliseconds
        // too.
        const double ms = results.seconds(sheet.name, "median") * 1e3;
        std::printf("  %-34s %10.3f ms %s\n", sheet.label, ms, verdict(ms, 200));
    }

    const struct {
        const char *label;
        const char *name;
    } pdfs[] = {{"page 1, 300, 300, class version", "worksheetPdf/page1_A300_B300_class"},
                {"page 4, 3 hoch 0, both versions", "worksheetPdf/page4_expon0_both"},
                {"page 3, A = 0, 99 passes, both", "worksheetPdf/page3_A0_mostPasses_both"}};
    // The first row stands for the whole table: without its figure the heading and the other rows
    // are dropped as well, even if a filter let one of those run.
    if (std::isnan(results.seconds(pdfs[0].name, "median")))
        return; // built without the window, or filtered out
    std::printf("\nThe whole sheet of a click as a PDF, data and layout (CPU time, median; "
                "target < 200 ms)\n");
    for (const auto &pdf : pdfs) {
        const double ms = results.seconds(pdf.name, "median") * 1e3;
        std::printf("  %-34s %10.3f ms %s\n", pdf.label, ms, verdict(ms, 200));
    }
}

// Ratios here put the interpreter, or the result worked out at once, over native code, so smaller
// is better throughout. The interpreted listing may take up to five times as long as native code.
void printMachine(const Collector &results)
{
    std::printf("\nA learner's version on the machine (CPU time, best of the repetitions)\n");
    const double interpreted = results.seconds("powerInterpreted/100000000", "min");
    const double native = results.seconds("powerNative/100000000", "min");
    std::printf("  page 4's listing, basis 3, expon 10^8: interpreted %.1f ms, native %.1f ms, "
                "ratio %.2f %s (target <= %.1f)\n",
                interpreted * 1e3, native * 1e3, interpreted / native,
                verdict(interpreted / native, interpreterTarget), interpreterTarget);
    const double shown = results.seconds("shownLoop/interpreted/50000", "min");
    const double closed = results.seconds("shownLoop/closedForm/50000", "min");
    const double shownNative = results.seconds("shownLoop/native/50000", "min");
    std::printf("  page 3's shown loop, A = 50000 (250003 instructions, 50000 stores into x): "
                "interpreted %.3f ms, worked out at once %.3f ms; the same loop as native x86 "
                "instructions %.3f ms, ratio interpreted to native %.1f\n",
                shown * 1e3, closed * 1e3, shownNative * 1e3, shown / shownNative);
    // Working the result out at once should take a tiny fraction of making 2.5 * 10^9 stores,
    // hence the five decimals: 0.1 ms against 1000 ms prints as 0.00010.
    const double learners = results.seconds("learnersDoubleLoop/50000", "min");
    const double doubleNative = results.seconds("nativeDoubleLoop/50000", "min");
    std::printf("  a learner's double loop, A = 50000 (2.5 * 10^9 stores): worked out at once %.3f "
                "ms, the same stores made natively %.1f ms, ratio %.5f %s (target <= 2)\n",
                learners * 1e3, doubleNative * 1e3, learners / doubleNative,
                verdict(learners / doubleNative, 2));
    std::printf("  One position of a run near the step limit (Step, Back, To end; targets < %.0f "
                "ms, < %.0f MiB kept)\n",
                positionTargetMs, memoryTargetMiB);
    const struct {
        const char *label;
        const char *name;
    } positions[] = {{"x swept 4000 times, random positions", "position/sweepsRandom"},
                     {"x swept 4000 times, the end", "position/sweepsEnd"},
                     {"page 4's listing, random positions", "position/powerRandom"}};
    // The column headed "mean" is the median over the repetitions of each one's average time per
    // iteration. "slowest" and "kept" are counters the benchmark sets itself, and the largest
    // value of any repetition is the one judged.
    for (const auto &p : positions) {
        const double slowest = results.counter(p.name, "slowest_ms", "max");
        const double kept = results.counter(p.name, "MiB", "max");
        std::printf("    %-40s %.0f steps: mean %7.2f ms, slowest %7.2f ms %-4s kept %6.1f MiB "
                    "%s\n",
                    p.label, results.counter(p.name, "steps", "max"),
                    results.seconds(p.name, "median") * 1e3, slowest,
                    verdict(slowest, positionTargetMs), kept, verdict(kept, memoryTargetMiB));
    }
}

void printFirstSwitch(const Collector &results)
{
    // Page 2 decides for the whole section, as the first row does for the PDF table.
    if (std::isnan(results.seconds("firstSwitch/2", "median")))
        return; // built without the window, or filtered out
    std::printf("\nThe first switch to a page, its step panel made, laid out and painted (CPU "
                "time, median; target < %.0f ms)\n",
                firstSwitchTargetMs);
    for (int page = 2; page <= 4; ++page) {
        const double ms = results.seconds("firstSwitch/" + std::to_string(page), "median") * 1e3;
        std::printf("  page %d %10.3f ms %s\n", page, ms, verdict(ms, firstSwitchTargetMs));
    }
}

void printStartClicks(const Collector &results)
{
    // The wall time is asked for because this benchmark times itself by hand, and the library
    // files such times as real time.
    if (std::isnan(results.wallSeconds("startClick/1", "median")))
        return; // built without the window, or filtered out
#if defined(TAVELIN_FORCE_MODEL)
    // Chosen by the same macro as the "register_level" context in main(), so the table and the
    // report's header name the same build.
    const char *build = "register level on the model, as in the browser";
#else
    const char *build = "register level native";
#endif
    std::printf("\nA click on Start in the real window (%s; wall time, median of 15 "
                "clicks; make bench-click sets it beside the browser's)\n",
                build);
    std::printf("  %-26s  %-23s %s\n", "", "click taken", "with events");
    const struct {
        const char *label;
        const char *name;
    } clicks[] = {{"page 1, A = 300, B = 300", "startClick/1"},
                  {"page 2, A = 40000, B = 5", "startClick/2"},
                  {"page 4, basis 3, expon 4", "startClick/4"}};
    // handled_ms is already in milliseconds and is printed as it is, while the wall time is in
    // seconds and needs the factor 1000. Each column has its own median, minimum and maximum, so
    // the figures in one row may come from different clicks.
    for (const auto &click : clicks)
        std::printf("  %-26s %6.3f ms (%.3f-%.3f) %6.3f ms (%.3f-%.3f)\n", click.label,
                    results.counter(click.name, "handled_ms", "median"),
                    results.counter(click.name, "handled_ms", "min"),
                    results.counter(click.name, "handled_ms", "max"),
                    results.wallSeconds(click.name, "median") * 1e3,
                    results.wallSeconds(click.name, "min") * 1e3,
                    results.wallSeconds(click.name, "max") * 1e3);
}

// Needs the paths of all three probe programs as macros; if one is undefined, a single line says
// that nothing was measured.
void printStartup(int runs)
{
#if defined(TAVELIN_STARTUP_PROBE) && defined(TAVELIN_STARTUP_SAMEFORM) &&                         \
    defined(TAVELIN_STARTUP_BASELINE)
    // The results come back in the order of this list, and the indices below rely on it: same
    // form, bare window, program.
    const auto figures = bench::measureStartup(
        {TAVELIN_STARTUP_SAMEFORM, TAVELIN_STARTUP_BASELINE, TAVELIN_STARTUP_PROBE}, runs);
    if (!figures) {
        std::printf("\nStart-up: the probes did not run\n");
        return;
    }
    const bench::StartupFigures &sameForm = (*figures)[0];
    const bench::StartupFigures &bare = (*figures)[1];
    const bench::StartupFigures &program = (*figures)[2];
    std::printf("\nStart-up until the window is shown, offscreen platform, median of %d runs "
                "each (ratio to the same form in a plain window: goal 1.00, target <= %.2f)\n",
                runs, startupTarget);
    std::printf("  %-30s %10s %14s\n", "", "time", "peak memory");
    // Seconds become milliseconds and KiB become MiB: 0.12 s and 51200 KiB print as 120.0 ms and
    // 50.0 MiB.
    const auto row = [](const char *label, const bench::StartupFigures &figures) {
        std::printf("  %-30s %7.1f ms %10.1f MiB\n", label, figures.seconds * 1e3,
                    figures.peakKiB / 1024);
    };
    row("same form, plain window", sameForm);
    row("bare window with tabs", bare);
    row("tavelin2_P", program);
    // Both ratios divide medians, not paired runs: 102 ms against 100 ms gives 1.02, within the
    // bar. Memory is held to the same bar as time.
    const double timeRatio = program.seconds / sameForm.seconds;
    const double memoryRatio = program.peakKiB / sameForm.peakKiB;
    std::printf("  %-30s %7.3f %-4s %9.3f %-4s\n", "ratio to the same form", timeRatio,
                verdict(timeRatio, startupTarget), memoryRatio,
                verdict(memoryRatio, startupTarget));
    std::printf("  %-30s %7.3f %14.3f\n", "ratio to the bare window",
                program.seconds / bare.seconds, program.peakKiB / bare.peakKiB);
#else
    (void)runs;
    std::printf("\nStart-up: not measured, the window was not built\n");
#endif
}

} // namespace

// The order matters: our flag is taken out before the library parses the rest, the context is
// added before the run that prints it, and the tables come after the run that fills the Collector.
int main(int argc, char *argv[])
{
    // Our one flag; the rest belong to Google Benchmark.
    int startupRuns = 20;
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        // 15 is the length of the prefix, so the number starts right behind it. atoi gives 0 for
        // text that is no number, and that, like 0 itself or a negative number, skips the start-up
        // probes.
        if (std::strncmp(argv[i], "--startup_runs=", 15) == 0)
            startupRuns = std::atoi(argv[i] + 15);
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    // Initialize removes the flags it knows and lowers count. Whatever is left besides the
    // program's name is unknown, and the program ends with status 1 before anything is measured.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

#if defined(TAVELIN_FORCE_MODEL)
    benchmark::AddCustomContext("register_level", "model");
#else
    benchmark::AddCustomContext("register_level", "native");
#endif
    Collector results;
    // Passing the Collector makes it the display reporter in place of the library's own, which is
    // why it still has to print the console report.
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();

    printLoops(results);
    printClicks(results);
    printStepping(results);
    printWorksheets(results);
    printMachine(results);
    printFirstSwitch(results);
    printStartClicks(results);
    if (startupRuns > 0)
        printStartup(startupRuns);
    return 0;
}

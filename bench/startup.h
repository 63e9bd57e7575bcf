// Start-up measurements: a probe program is started again and again, and each run reports how
// long it took until its window was shown and how much memory it held at that moment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench
{

struct StartupFigures {
    double seconds; // median, from just before the process is spawned until it is shown
    double peakKiB; // median of the maximum resident set size when shown
    int runs;
};

// Runs each probe `runs` times on the offscreen platform, taking turns so that both see the same
// background load, after one run each that only warms the caches. Returns the medians, in the
// order of `probes`; nothing when a run fails, after saying why on stderr.
std::optional<std::vector<StartupFigures>> measureStartup(const std::vector<std::string> &probes,
                                                          int runs);

} // namespace bench

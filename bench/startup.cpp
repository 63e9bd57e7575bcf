// Spawns a start-up probe, reads the line it prints once its window is shown, and takes the
// time from just before the spawn to that moment on the machine-wide monotonic clock.
#include "startup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each probe is run as a child process whose output comes back through a pipe, and its samples are
// reduced to medians. measureStartup() calls runOnce() for every start; runOnce() notes the time,
// spawns, reads to the end of the output, waits for the exit and parses the report. Parent and
// child read the same monotonic clock, which is what allows their times to be subtracted. A single
// failed run discards the whole measurement.
extern char **environ;

namespace bench
{
namespace
{

struct Sample {
    double seconds;
    double peakKiB;
};

// Must stay the clock and the unit that the probe reports in.
long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The current environment with the offscreen platform chosen, so that no display is needed.
std::vector<std::string> probeEnvironment()
{
    std::vector<std::string> variables;
    // The 16 characters include the equals sign, so a longer name such as QT_QPA_PLATFORMTHEME is
    // kept. An inherited choice is dropped because two entries of one name would leave it open
    // which counts.
    for (char **entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0)
            variables.emplace_back(*entry);
    variables.emplace_back("QT_QPA_PLATFORM=offscreen");
    return variables;
}

std::string readAll(int fd)
{
    std::string output;
    char buffer[4096];
    // Ends at end of file or on an error. End of file comes only when every write end of the pipe
    // is closed.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    return output;
}

std::optional<Sample> runOnce(const std::string &probe)
{
    // envp points into these strings, so they must stay alive and unmoved until the spawn.
    std::vector<std::string> variables = probeEnvironment();
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = probe;
    char *argv[] = {program.data(), nullptr};

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Errors go into the same pipe, so that a failure message can show them.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    const long long spawnedAt = monotonicNanoseconds();
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Without this the parent would hold a write end itself and readAll() would never return.
    // Reading comes before waitpid() because a child facing a full pipe could not exit.
    close(pipeFds[1]);
    const std::string output = spawnError == 0 ? readAll(pipeFds[0]) : std::string();
    close(pipeFds[0]);
    int status = 0;
    // A probe ended by a signal, such as its own alarm, has not exited normally and counts as
    // failed.
    if (spawnError != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::cerr << probe << " failed:\n" << output << '\n';
        return std::nullopt;
    }

    long long shownAt = 0;
    long peakKiB = 0;
    // Searched for, since other output may come first.
    const std::size_t line = output.find("shown ");
    if (line == std::string::npos ||
        std::sscanf(output.c_str() + line, "shown %lld maxrss %ld", &shownAt, &peakKiB) != 2) {
        std::cerr << probe << " did not report being shown:\n" << output << '\n';
        return std::nullopt;
    }
    return Sample{static_cast<double>(shownAt - spawnedAt) * 1e-9, static_cast<double>(peakKiB)};
}

// Needs at least one value. An even count averages the middle two: 1, 2, 3, 10 gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

std::optional<std::vector<StartupFigures>> measureStartup(const std::vector<std::string> &probes,
                                                          int runs)
{
    // Also keeps median() from getting an empty list.
    if (runs < 1)
        return std::nullopt;
    for (const std::string &probe : probes)
        if (!runOnce(probe))
            return std::nullopt;
    std::vector<std::vector<Sample>> samples(probes.size());
    for (int run = 0; run < runs; ++run)
        for (std::size_t p = 0; p < probes.size(); ++p) {
            const auto sample = runOnce(probes[p]);
            if (!sample)
                return std::nullopt;
            samples[p].push_back(*sample);
        }
    std::vector<StartupFigures> figures;
    for (const std::vector<Sample> &runsOfOne : samples) {
        std::vector<double> seconds, peaks;
        for (const Sample &sample : runsOfOne) {
            seconds.push_back(sample.seconds);
            peaks.push_back(sample.peakKiB);
        }
        // The two medians are taken separately and may stem from different runs.
        figures.push_back({median(seconds), median(peaks), runs});
    }
    return figures;
}

} // namespace bench

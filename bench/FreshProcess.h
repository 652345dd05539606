#pragma once

// Measurements that need a process of their own: the first fill of a heap
// that nothing has used yet, and the peak memory it takes. The benchmark
// program runs itself as "PROGRAM --fresh-process NAME ARGUMENT"; the child
// prints one "figure value" line per figure (names without blanks) and the
// parent's row reports them.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace freshprocess {

using Figures = std::map<std::string, double>;
using Measurement = std::function<Figures(long argument)>;

inline std::map<std::string, Measurement>& measurements()
{
    static std::map<std::string, Measurement> registered;
    return registered;
}

// Registers a measurement under a name; call before runIfChild.
inline void add(const std::string& name, Measurement measurement)
{
    measurements()[name] = std::move(measurement);
}

// A field of /proc/self/status given in kB ("VmRSS", "VmHWM"), in bytes.
inline double statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) * 1024.0;
    }
    return 0.0;
}

// A benchmark row of measurements in fresh processes, three of them, each
// timed by the child.
inline void freshProcessRow(benchmark::internal::Benchmark* row)
{
    row->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

// The memory a measurement's figures "kept" and "peak" tell, per object.
inline void reportMemory(benchmark::State& state, double kept, double peak, double objects)
{
    state.counters["kept B/object"] = kept / objects;
    state.counters["peak B/object"] = peak / objects;
}

// Starts the peak resident size ("VmHWM") again from the present one.
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// In main, before the benchmarks: runs the measurement a parent asked for and
// returns true (the program then exits), or returns false in a parent.
inline bool runIfChild(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[1]) != "--fresh-process")
        return false;
    const auto it = measurements().find(argv[2]);
    if (it == measurements().end())
        return true;
    for (const auto& [figure, value] : it->second(std::stol(argv[3])))
        std::printf("%s %.17g\n", figure.c_str(), value);
    return true;
}

// The main of a program with fresh-process rows, once its measurements are added.
inline int runBenchmarks(int argc, char** argv)
{
    if (runIfChild(argc, argv))
        return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs the named measurement in a new process of this program; false, with
// the reason, when it gave no figures.
inline bool run(const std::string& name, long argument, Figures& figures, std::string& error)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        error = "cannot find the program";
        return false;
    }
    std::string quoted = "'";
    for (const char c : std::string(self, std::size_t(length)))
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const std::string command = quoted + " --fresh-process " + name + " " + std::to_string(argument);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        error = "cannot start the program";
        return false;
    }
    figures.clear();
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream words(line);
        std::string figure;
        double value = 0;
        if (words >> figure >> value)
            figures[figure] = value;
    }
    const int status = pclose(pipe);
    if (status != 0 || figures.empty()) {
        error = "the measurement " + name + " failed";
        return false;
    }
    return true;
}

} // namespace freshprocess

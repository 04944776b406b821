// The ZIP code gazetteer and the places behind "Search near": reading the built-in table's text
// into its ZIP codes, building the gazetteer's keys (both happen once per process, when the first
// dataset is loaded; goal: a few tens of milliseconds together), the memory they keep, and lookups
// of typed prefixes from one digit to a whole ZIP code (goal: well under a millisecond).
#include "data/GazetteerIndex.h"
#include "data/PlaceIndex.h"
#include "geo/Gazetteer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace vozurive::service;

namespace {

const std::string &tableText()
{
    static const std::string text = [] {
        std::ifstream file(VOZURIVE_ZIP_CODE_TABLE);
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }();
    return text;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void readTable(benchmark::State &state)
{
    const std::string &text = tableText();
    for (auto _ : state) {
        const Gazetteer gazetteer(text);
        benchmark::DoNotOptimize(gazetteer.places().data());
    }
    state.counters["zip_codes"] = double(Gazetteer(text).places().size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(readTable)->Unit(benchmark::kMillisecond);

void buildGazetteerKeys(benchmark::State &state)
{
    const Gazetteer gazetteer(tableText());
    for (auto _ : state) {
        const GazetteerIndex index(gazetteer);
        benchmark::DoNotOptimize(&index);
    }
}
BENCHMARK(buildGazetteerKeys)->Unit(benchmark::kMillisecond);

// The memory that the built-in table and its keys keep, measured as the growth of the resident
// set when they are first built (the table's text itself is read-only data of the executable).
void builtInMemory(benchmark::State &state)
{
    const double before = residentMegabytes();
    const GazetteerIndex &index = GazetteerIndex::unitedStates();
    const double after = residentMegabytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(&index);
    state.counters["resident_MB"] = after - before;
}
BENCHMARK(builtInMemory)->Iterations(1);

void findPlaces(benchmark::State &state, const char *typed)
{
    const PlaceIndex index({}, GazetteerIndex::unitedStates());
    for (auto _ : state)
        benchmark::DoNotOptimize(index.find(typed, 10));
}
BENCHMARK_CAPTURE(findPlaces, one_digit, "9")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(findPlaces, one_letter, "s")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(findPlaces, city_word, "new")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(findPlaces, city, "hartford")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(findPlaces, zip_code, "06510")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

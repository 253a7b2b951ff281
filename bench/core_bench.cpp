// Wall-clock cost of the reader's hot operations on the simulated PC: each
// figure is the time of a script with the operation repeated, less the time of
// the same script without it, per operation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/block.h"
#include "platform/sim/sim.h"

namespace {

// Replays key scripts on the simulated PC and turns their run times into benchmark figures. main
// loads four document blocks from the folder named in BENCH_BLOCKS and registers a benchmark for
// each pair of document and operation. Measure prepares both scripts before its loop, so that
// parsing keys stays out of the timing, and runs them one after the other in each iteration;
// start-up has a single run and no subtraction.
struct Operation {
    std::string name;
    std::string base;
    std::string repeated;  // empty: a start-up with no keys, against no run at all
    int repeats;
};

// The same operations, in the same order, as bench/instructions.
std::vector<Operation> OperationsFor(const std::string& findWord) {
    return {
        {"line index", "", "", 1},
        {"PgDn", "", "PgDn", 4},
        {"Down", "", "Down", 10},
        {"Up", "End", "Up", 10},
        {"failed Find (R over the whole block)", "F \"zqzq\" Enter", "R", 2},
        {"Find with highlight (R)", "F \"" + findWord + "\" Enter", "R", 3},
    };
}

std::vector<uint8_t> ReadBlock(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

sim::SimConfig ConfigFor(const std::vector<uint8_t>& block, const std::string& keys) {
    sim::SimConfig config;
    config.block = block;
    std::string error;
    if (!sim::ParseKeys(keys, config.keys, error)) {
        std::fprintf(stderr, "core_bench: %s\n", error.c_str());
        std::exit(2);
    }
    return config;
}

double Seconds(const sim::SimConfig& config) {
    auto start = std::chrono::steady_clock::now();
    sim::SimResult result = sim::Run(config);
    benchmark::DoNotOptimize(result.page);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state, std::vector<uint8_t> block, Operation op) {
    std::string withOp = op.base;
    // PgDn with 4 repeats and no base becomes "PgDn PgDn PgDn PgDn", while Up puts its ten keys
    // after "End". The separating blank goes in only once there is text before it.
    for (int i = 0; i < op.repeats && !op.repeated.empty(); ++i) withOp += (withOp.empty() ? "" : " ") + op.repeated;
    const sim::SimConfig before = ConfigFor(block, op.base);
    const sim::SimConfig after = ConfigFor(block, withOp);
    const bool startUp = op.repeated.empty();
    for (auto _ : state) {
        // With 10 Downs, a difference of 50 microseconds counts as 5 per key.
        double t = startUp ? Seconds(before) : (Seconds(after) - Seconds(before)) / op.repeats;
        // Timing noise can make the longer script finish sooner; the negative difference is then
        // recorded as 0.
        state.SetIterationTime(t > 0 ? t : 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* dir = std::getenv("BENCH_BLOCKS");
    if (!dir) {
        std::fprintf(stderr, "core_bench: set BENCH_BLOCKS to the folder with full-width.blk, short-lines.blk, "
                             "guide.blk, large.blk\n");
        return 2;
    }
    const struct { const char* document; const char* file; const char* findWord; } kDocuments[] = {
        {"full-width", "full-width.blk", "screen"}, {"short lines", "short-lines.blk", "x"}, {"guide", "guide.blk", "the"},
        {"large", "large.blk", "the"}};
    for (const auto& doc : kDocuments) {
        std::vector<uint8_t> block = ReadBlock(std::string(dir) + "/" + doc.file);
        // A file that cannot be opened reads as an empty vector, so it is refused here too, before
        // any benchmark runs.
        if (block.size() != kBlockSize && block.size() != kLargeBlockSize) {
            std::fprintf(stderr, "core_bench: %s/%s is no block of either form\n", dir, doc.file);
            return 2;
        }
        for (const Operation& op : OperationsFor(doc.findWord)) {
            std::string name = op.name + "/" + doc.document;
            // Manual time makes the library report what Measure sets, not the loop's own duration.
            // The fixed count means 600 simulated runs for a subtracted figure and 300 for
            // start-up.
            benchmark::RegisterBenchmark(name.c_str(), Measure, block, op)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

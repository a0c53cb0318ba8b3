// JSON documents with very many keys: the game's reader must grow linearly with the key count (compare
// the 10k and 100k runs); the ordered object's own parser, shown beside it, grows with the square.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Json.h"

namespace {

std::string ManyKeys(int n) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

void BM_ParseJsonManyKeys(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(eng::ParseJson(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseJsonManyKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_OrderedLibraryParseManyKeys(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(eng::Json::parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderedLibraryParseManyKeys)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

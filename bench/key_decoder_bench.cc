// Key decoding of a typing burst mixed with cursor and function keys.
#include <benchmark/benchmark.h>

#include <string>

#include "console/terminal/key_decoder.h"

namespace {

void BM_DecodeKeys(benchmark::State& state) {
  std::string burst;
  for (int i = 0; i < 200; ++i) burst += "PLAN1\033[B\033OP\033[21~\xC3\xA9\r";
  size_t keys = 0;
  for (auto _ : state) {
    KeyDecoder decoder;
    AddCommonSequences(decoder);
    keys = DecodeKeys(decoder, burst).size();
    benchmark::DoNotOptimize(keys);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(burst.size()));
  state.counters["keys"] = static_cast<double>(keys);
}
BENCHMARK(BM_DecodeKeys);

}  // namespace

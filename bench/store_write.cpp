// Cost of one durable preference write (synchronous=FULL: the call returns
// once the value is on disk) and of one read, which labels do every frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/sqlite_preference_store.h"

namespace {

struct TempStore {
  std::filesystem::path directory;
  std::unique_ptr<tg::SqlitePreferenceStore> store;

  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tg-bench-XXXXXX").string();
    directory = mkdtemp(pattern.data());
    tg::StoreSettings settings;
    settings.directory = directory;
    store = std::move(tg::SqlitePreferenceStore::open(settings).store);
  }
  ~TempStore() {
    store.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

void setIntDurable(benchmark::State& state) {
  TempStore temp;
  if (!temp.store) {
    state.SkipWithError("cannot open a store in the temporary directory");
    return;
  }
  int32_t value = 0;
  for (auto _ : state) temp.store->setInt("COINS", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(setIntDurable)->Unit(benchmark::kMicrosecond);

void getInt(benchmark::State& state) {
  TempStore temp;
  if (!temp.store) {
    state.SkipWithError("cannot open a store in the temporary directory");
    return;
  }
  temp.store->setInt("COINS", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(temp.store->getInt("COINS"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(getInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

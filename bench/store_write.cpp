// Cost of one durable preference write (synchronous=FULL: the call returns
// once the value is on disk) and of one read, which labels do every frame; and of a write
// of the program's store while another program holds the lock, which must not wait for it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/sqlite_preference_store.h"
#include "platform/store/write_behind_store.h"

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

void addIntDurable(benchmark::State& state) {
  TempStore temp;
  if (!temp.store) {
    state.SkipWithError("cannot open a store in the temporary directory");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(temp.store->addInt("POINTS", 45));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(addIntDurable)->Unit(benchmark::kMicrosecond);

// The game's write while another connection holds the write lock: kept in memory, never
// waiting. The store's thread retries meanwhile.
void writeBehindUnderAHeldLock(benchmark::State& state) {
  TempStore temp;
  if (!temp.store) {
    state.SkipWithError("cannot open a store in the temporary directory");
    return;
  }
  const std::string file = temp.store->path().string();
  tg::WriteBehindStore store(std::move(temp.store));
  sqlite3* other = nullptr;
  sqlite3_open(file.c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(store.addInt("POINTS", 45));
  state.SetItemsProcessed(state.iterations());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(writeBehindUnderAHeldLock)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

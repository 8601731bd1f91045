// Ad events write from other threads while the game reads: no write may be
// lost and no read may see a torn value. Runs under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/store/memory_preference_store.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/store/write_behind_store.h"
#include "tests/platform/store_temp_directory.h"

namespace tg {
namespace {

// Thread t writes values of the form t * 1000 + i, so a value also tells which thread wrote it:
// 2007 is write 7 of thread 2.
constexpr int kThreads = 4;
// Keep this at 1000 or below. With more writes, thread 0 would reach 1000, which is also thread
// 1's first value.
constexpr int kWritesPerThread = 40;

struct ConcurrentKind {
  const char* name;
  bool onDisk;
  // Read only when onDisk is true, because the layer is put around a SQLite store.
  bool writeBehind;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ConcurrentKind& value, std::ostream* out) { *out << value.name; }

class StoreConcurrency : public ::testing::TestWithParam<ConcurrentKind> {
 protected:
  void SetUp() override {
    if (GetParam().onDisk) {
      settings_.directory = dir_.path();
      auto opened = SqlitePreferenceStore::open(settings_);
      ASSERT_TRUE(opened.ok()) << opened.error;
      if (GetParam().writeBehind) {
        store_ = std::make_unique<WriteBehindStore>(std::move(opened.store));
      } else {
        store_ = std::move(opened.store);
      }
    } else {
      store_ = std::make_unique<MemoryPreferenceStore>();
    }
  }

  // Declared before store_, so the store is destroyed first, while the directory object still
  // exists.
  testing::TempDirectory dir_;
  // A member rather than a local in SetUp, because the tests open the same directory a second
  // time.
  StoreSettings settings_;
  std::unique_ptr<PreferenceStore> store_;
};

TEST_P(StoreConcurrency, FourWritersLoseNothingOnOwnAndSharedKeys) {
  std::atomic<bool> stop{false};
  std::atomic<int> tornReads{0};
  // A reader polls the shared keys as the game does every frame.
  std::thread reader([&] {
    while (!stop.load()) {
      int32_t value = store_->getInt("REWARD_STATUS");
      // The largest value written is 3 * 1000 + 39 = 3039, below the bound of 4040. The 0 of a key
      // not written yet passes too.
      if (value < 0 || value >= kThreads * 1000 + kWritesPerThread) tornReads++;
      std::string text = store_->getString("SHARED_TEXT");
      // Each write is 64 characters long, so any other length but the empty text before the first
      // write is a mixed value.
      if (!text.empty() && text.size() != 64) tornReads++;
    }
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < kWritesPerThread; ++i) {
        store_->setInt("T" + std::to_string(t) + "_" + std::to_string(i), t * 1000 + i);
        store_->setInt("REWARD_STATUS", t * 1000 + i);
        store_->setString("SHARED_TEXT", std::string(64, static_cast<char>('a' + t)));
      }
    });
  }
  // The writers are joined before stop is set, so the reader polls for as long as they write. The
  // reader must end before store_ is reset below.
  for (auto& writer : writers) writer.join();
  stop = true;
  reader.join();

  EXPECT_EQ(tornReads.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kWritesPerThread; ++i) {
      EXPECT_EQ(store_->getInt("T" + std::to_string(t) + "_" + std::to_string(i)), t * 1000 + i);
    }
  }
  // The shared key holds some thread's last write, nothing in between.
  std::set<int32_t> lastWrites;
  // The candidates are 39, 1039, 2039 and 3039, since each thread writes its own values in rising
  // order.
  for (int t = 0; t < kThreads; ++t) lastWrites.insert(t * 1000 + kWritesPerThread - 1);
  EXPECT_EQ(lastWrites.count(store_->getInt("REWARD_STATUS")), 1u);

  if (GetParam().onDisk) {
    // Destroying the store first means the values below come from the file. With the write-behind
    // layer, this passes only if its pending changes have reached the disk by then.
    store_.reset();
    auto reopened = SqlitePreferenceStore::open(settings_);
    ASSERT_TRUE(reopened.ok()) << reopened.error;
    for (int t = 0; t < kThreads; ++t) {
      EXPECT_EQ(reopened.store->getInt("T" + std::to_string(t) + "_" + std::to_string(kWritesPerThread - 1)),
                t * 1000 + kWritesPerThread - 1);
    }
  }
}

TEST_P(StoreConcurrency, AdditionsFromFourThreadsAllCount) {
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < kWritesPerThread; ++i) {
        // Forty rounds of 1 + 2 + 3 + 4 give 400. An addition that read a stale balance would
        // leave the sum short.
        store_->addInt("POINTS", t + 1);
        // All threads raise through the same 0 to 39, so the result is 39 in whatever order they
        // run.
        store_->raiseIntTo("LVL", i);
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(store_->getInt("POINTS"), kWritesPerThread * (1 + 2 + 3 + 4));
  EXPECT_EQ(store_->getInt("LVL"), kWritesPerThread - 1);
  if (GetParam().onDisk) {
    store_.reset();
    auto reopened = SqlitePreferenceStore::open(settings_);
    ASSERT_TRUE(reopened.ok()) << reopened.error;
    EXPECT_EQ(reopened.store->getInt("POINTS"), kWritesPerThread * (1 + 2 + 3 + 4));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStore, StoreConcurrency,
                         ::testing::Values(ConcurrentKind{"Memory", false, false}, ConcurrentKind{"Sqlite", true, false},
                                           ConcurrentKind{"WriteBehind", true, true}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace tg

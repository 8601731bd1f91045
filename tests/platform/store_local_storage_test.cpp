// The browser's store over its storage area: entries it does not recognise, and a browser
// that refuses to keep anything.
#include <gtest/gtest.h>

#include <map>

#include "platform/store/local_storage_preference_store.h"

namespace tg {
namespace {

// A storage area whose entries a test sees and sets, and which can be made to refuse writes
// (a full or switched-off localStorage).
class ScriptedStorageArea final : public StorageArea {
 public:
  std::map<std::string, std::string, std::less<>>& entries;
  bool& refuse;
  ScriptedStorageArea(std::map<std::string, std::string, std::less<>>& e, bool& r) : entries(e), refuse(r) {}
  std::optional<std::string> read(std::string_view key) const override {
    auto it = entries.find(key);
    return it == entries.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool write(std::string_view key, std::string_view value) override {
    if (refuse) return false;
    entries.insert_or_assign(std::string(key), std::string(value));
    return true;
  }
};

class LocalStorageStore : public ::testing::Test {
 protected:
  std::map<std::string, std::string, std::less<>> entries_;
  bool refuse_ = false;
  LocalStoragePreferenceStore store_{std::make_unique<ScriptedStorageArea>(entries_, refuse_)};
};

TEST_F(LocalStorageStore, EachValueIsOneEntryUnderThePrefixWithItsType) {
  store_.setInt("COINS", -12);
  store_.setString("INSTALLDATE", "2026-12-25 14:00:00");
  EXPECT_EQ(entries_, (std::map<std::string, std::string, std::less<>>{
                          {"teeterglide.COINS", "i:-12"}, {"teeterglide.INSTALLDATE", "s:2026-12-25 14:00:00"}}));
}

TEST_F(LocalStorageStore, EntriesItDoesNotRecogniseCountAsAbsentAndAreReplaced) {
  // Another program's entries, or ours damaged by hand in the browser's tools.
  entries_ = {{"COINS", "i:99"},                  // no prefix: not ours
              {"teeterglide.COINS", "99"},        // no type
              {"teeterglide.POINTS", "i:12abc"},  // not a whole number
              {"teeterglide.LVL", "i:99999999999"},  // beyond 32 bits
              {"teeterglide.SKIN", "i:"},
              {"teeterglide.DATE", "x:text"}};
  for (const char* key : {"COINS", "POINTS", "LVL", "SKIN", "DATE"}) {
    EXPECT_FALSE(store_.hasKey(key)) << key;
    EXPECT_EQ(store_.getInt(key), 0) << key;
    EXPECT_EQ(store_.getString(key), "") << key;
  }
  store_.setInt("COINS", 5);
  EXPECT_EQ(store_.getInt("COINS"), 5);
  EXPECT_EQ(entries_["teeterglide.COINS"], "i:5");
  EXPECT_EQ(entries_["COINS"], "i:99") << "entries outside the prefix are left alone";
}

TEST_F(LocalStorageStore, WritesTheBrowserRefusesLastForTheVisitAndAreReportedOnce) {
  store_.setInt("COINS", 10);
  refuse_ = true;
  testing::internal::CaptureStderr();
  store_.setInt("COINS", 12);
  store_.setString("PREVAD", "now");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store_.getInt("COINS"), 12) << "the game goes on with what it wrote";
  EXPECT_EQ(store_.getString("PREVAD"), "now");
  EXPECT_EQ(entries_["teeterglide.COINS"], "i:10") << "the browser kept the last value it took";
  EXPECT_NE(said.find("refused"), std::string::npos) << said;
  EXPECT_EQ(said.find("refused"), said.rfind("refused")) << "once, not at every write: " << said;

  refuse_ = false;  // room again: the next write is kept by the browser
  store_.setInt("COINS", 14);
  EXPECT_EQ(entries_["teeterglide.COINS"], "i:14");
  EXPECT_EQ(store_.getInt("COINS"), 14);
}

}  // namespace
}  // namespace tg

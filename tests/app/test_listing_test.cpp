// The test listing names every case of a table readably: no case shown as the raw bytes of its
// parameter, none numbered only, so the listing and a failure say which case it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace tg {
namespace {

namespace fs = std::filesystem;

TEST(TestListing, EveryParameterisedCaseHasAReadableName) {
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  const std::regex numberedOnly(R"(^\s+\S+/[0-9]+(\s|$))");
  int programs = 0;
  for (const auto& entry : fs::directory_iterator(here)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 7 || name.substr(name.size() - 6) != "_tests" || access(entry.path().c_str(), X_OK) != 0) continue;
    ++programs;
    FILE* listing = popen(("'" + entry.path().string() + "' --gtest_list_tests 2>/dev/null").c_str(), "r");
    ASSERT_NE(listing, nullptr) << name;
    char line[4096];
    while (std::fgets(line, sizeof line, listing)) {
      const std::string text(line);
      EXPECT_EQ(text.find("-byte object"), std::string::npos) << name << ": " << text.substr(0, 120);
      EXPECT_FALSE(std::regex_search(text, numberedOnly)) << name << ": a case numbered only: " << text.substr(0, 120);
    }
    pclose(listing);
  }
  EXPECT_GE(programs, 2) << "the test programs are found beside this one";
}

}  // namespace
}  // namespace tg

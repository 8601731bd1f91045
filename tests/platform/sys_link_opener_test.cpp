// Links go to the browser as one argument of a program, never through a shell,
// and only when they are plain web links.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/platform/store_temp_directory.h"
#include "platform/sys/link_opener.h"

namespace tg {
namespace {

// Checks which links LinkOpener agrees to open and how a link reaches the program that opens it.
// The tests feed isOpenableLink a table of good and bad links, then start a small shell script in
// place of a browser and compare the arguments it received with the link sent. Since the program
// runs on its own, that test polls for its output file and then scans /proc until no ended child
// is left unreaped. The last two tests cover the recording opener and storeDetailsLink, whose
// result has to pass the same link check.
TEST(LinkOpener, OnlyPlainWebLinksAreOpenable) {
  // The url is a std::string because one case holds a NUL byte: its explicit length of 27 is the
  // 20 characters of the address, the NUL and the 6 of "--help". Built from a plain C string it
  // would end at the NUL and become an ordinary, openable link.
  struct Case {
    std::string url;
    bool openable;
  } cases[] = {
      {"https://store.example/apps/details?id=com.example.game", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/Path", true},
      {"https://example.org/a?b=c&d=%20e#frag", true},
      {"https://", false},
      {"http://", false},
      {"", false},
      {"ftp://example.org/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https:/example.org", false},
      {" https://example.org", false},
      {"-https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/a\tb", false},
      {"https://example.org/a\nb", false},
      {"https://example.org/\x7f", false},
      {std::string("https://example.org/\0--help", 27), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOpenableLink(c.url), c.openable) << "'" << c.url << "'";
}

// A program that cannot be started has to come back as false from open, so that the caller does
// not take it for an opened link.
TEST(LinkOpener, MissingProgramReportsFailure) {
  LinkOpener opener("tg-no-such-program-anywhere");
  EXPECT_FALSE(opener.open("https://example.org"));
}

// True when a child of ours is a zombie (ended and not reaped).
bool haveZombieChild() {
  DIR* proc = opendir("/proc");
  // Without a readable /proc there is nothing to scan, and the answer is false.
  if (!proc) return false;
  bool found = false;
  const std::string self = std::to_string(getpid());
  while (dirent* entry = readdir(proc)) {
    // Names that are not processes need no filter of their own. The "." entry, for one, opens the
    // system-wide /proc/stat, whose first line has no closing bracket and is skipped below.
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    // A process can end between readdir and this read, which is no error here.
    if (!std::getline(stat, line)) continue;
    // The line reads "pid (name) state parent ...", and the name may itself hold blanks and
    // brackets. Searching for the last bracket finds the true end of the name, and adding 2 steps
    // over the bracket and the blank to the state.
    auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, parent;
    rest >> state >> parent;
    if (parent == self && state == "Z") found = true;
  }
  closedir(proc);
  return found;
}

TEST(LinkOpener, PassesTheLinkAsOneLiteralArgumentAndLeavesNoZombie) {
  testing::TempDirectory dir;
  const auto script = dir.path() / "fake-opener";
  const auto output = dir.path() / "arguments";
  // The script prints each argument in brackets on a line of its own, so a link split in two would
  // show as two lines. It writes to a .tmp file and renames it, so once the output file exists it
  // is complete.
  testing::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" +
                                 output.string() + ".tmp\"\nmv \"" + output.string() + ".tmp\" \"" +
                                 output.string() + "\"\n");
  chmod(script.c_str(), 0700);
  // The link is full of shell syntax but holds no literal blank, which isOpenableLink would
  // refuse. A shell would expand ${IFS} to a blank and run touch, leaving the file "pwned" behind.
  const std::string url = "https://example.org/?q=$(touch${IFS}" + (dir.path() / "pwned").string() +
                          ")&x='1';echo`id`|cat";
  LinkOpener opener(script.string());
  ASSERT_TRUE(opener.open(url));

  // Wait for the program to finish (it runs on its own), then for its reaping.
  for (int i = 0; i < 1000 && !std::filesystem::exists(output); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(std::filesystem::exists(output)) << "the opener never ran";
  EXPECT_EQ(testing::readFile(output), "[" + url + "]\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned")) << "the link went through a shell";
  // Starts as true so that the loop below has to see a scan without a zombie before the check can
  // pass.
  bool zombie = true;
  for (int i = 0; i < 1000 && (zombie = haveZombieChild()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(zombie) << "the finished opener was not reaped";

  // The first run left this file, so it must go before its absence can show that nothing was
  // started.
  std::filesystem::remove(output);
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  // A program started by mistake would run on its own, so it gets a moment to write its file
  // before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(output)) << "a refused link still started the program";
}

TEST(LinkOpener, RecordingOpenerKeepsEveryLink) {
  RecordingLinkOpener opener;
  // Calling through the base type shows that the recording opener overrides open, as code that
  // holds a LinkOpener& relies on.
  LinkOpener& asBase = opener;
  EXPECT_TRUE(asBase.open("https://a.example"));
  EXPECT_TRUE(asBase.open("https://b.example"));
  EXPECT_EQ(opener.openedLinks(), (std::vector<std::string>{"https://a.example", "https://b.example"}));
}

// The base decides what goes before the value: nothing after a complete "id=" parameter, "id="
// after a bare "?", "&id=" after another parameter and "?id=" where there is no query. "?grid="
// ends in the same three characters but is a different parameter, so it gives "?grid=&id=p".
// Encoding works on bytes, so the two UTF-8 bytes c3 bc become %C3%BC.
TEST(StoreDetailsLink, AppendsThePackageAsThePercentEncodedIdValue) {
  struct Case {
    std::string base, package, expected;
  } cases[] = {
      {"https://store.example/apps/details?id=", "com.example.tower",
       "https://store.example/apps/details?id=com.example.tower"},
      {"https://store.example/apps/details?id=", "a b&c=d#e/f?g+h%",
       "https://store.example/apps/details?id=a%20b%26c%3Dd%23e%2Ff%3Fg%2Bh%25"},
      {"https://store.example/apps/details?id=", "\xc3\xbc_-.~", "https://store.example/apps/details?id=%C3%BC_-.~"},
      {"https://store.example/apps/details", "p", "https://store.example/apps/details?id=p"},
      {"https://store.example/apps/details?hl=en", "p", "https://store.example/apps/details?hl=en&id=p"},
      {"https://store.example/apps/details?hl=en&id=", "p", "https://store.example/apps/details?hl=en&id=p"},
      {"https://store.example/apps/details?", "p", "https://store.example/apps/details?id=p"},
      {"https://store.example/apps/details?grid=", "p", "https://store.example/apps/details?grid=&id=p"},
      {"", "p", "?id=p"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(storeDetailsLink(c.base, c.package), c.expected) << c.base << " + " << c.package;
  }
  // The blank and the newline, both refused in a raw link, arrive here as %20 and %0A.
  EXPECT_TRUE(isOpenableLink(storeDetailsLink("https://store.example/d?id=", "x y\nz")))
      << "encoding leaves nothing the opener would refuse";
}

}  // namespace
}  // namespace tg

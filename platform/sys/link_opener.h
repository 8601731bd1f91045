#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// Opens web links in the desktop's browser. Only http:// and https:// links
// without blanks or control characters are passed on; everything else is
// refused, since the text may come from a setting.
class LinkOpener {
 public:
  // The program is looked up on PATH and given the link as its one argument.
  explicit LinkOpener(std::string programName = "xdg-open");
  virtual ~LinkOpener();

  // True when the link was handed to the program; never waits for it to end.
  virtual bool open(std::string_view url);

 private:
  std::string programName_;
};

// Records the links instead of opening them, for tests.
class RecordingLinkOpener : public LinkOpener {
 public:
  bool open(std::string_view url) override;
  std::vector<std::string> openedLinks() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> links_;
};

// Whether url is a web link we are willing to hand to another program.
bool isOpenableLink(std::string_view url);

// linkBase with packageName, percent-encoded, as the value of the query key
// "id"; a base that already ends in "id=" just gets the value appended.
std::string storeDetailsLink(std::string_view linkBase, std::string_view packageName);

}  // namespace tg

/*
 * Checks whether text is a web link fit to open, builds links that carry a package name in their
 * query, and records links in memory instead of opening them. The check and the builder are
 * independent: storeDetailsLink does not validate its base.
 */
#include "platform/sys/link_opener.h"

namespace tg {

namespace {

// Only text is folded to lower case, so prefix must already be lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool isOpenableLink(std::string_view url) {
  std::size_t schemeLength = 0;
  if (startsWithIgnoringCase(url, "https://")) {
    schemeLength = 8;
  } else if (startsWithIgnoringCase(url, "http://")) {
    schemeLength = 7;
  } else {
    return false;
  }
  if (url.size() == schemeLength) return false;
  for (char c : url) {
    // As a signed char, a UTF-8 byte above 0x7f would be negative and be refused as a control
    // character.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return true;
}

LinkOpener::LinkOpener(std::string programName) : programName_(std::move(programName)) {}

LinkOpener::~LinkOpener() = default;

bool RecordingLinkOpener::open(std::string_view url) {
  std::lock_guard lock(mutex_);
  links_.emplace_back(url);
  return true;
}

std::vector<std::string> RecordingLinkOpener::openedLinks() const {
  std::lock_guard lock(mutex_);
  return links_;
}

std::string storeDetailsLink(std::string_view linkBase, std::string_view packageName) {
  std::string link(linkBase);
  // The character before "id=" must start a query key: a base ending in "?grid=" is not taken for
  // one and becomes "?grid=&id=".
  bool endsWithKey = link.size() >= 3 && link.compare(link.size() - 3, 3, "id=") == 0 &&
                     (link.size() == 3 || link[link.size() - 4] == '?' || link[link.size() - 4] == '&');
  if (!endsWithKey) {
    if (link.find('?') == std::string::npos) {
      link += "?id=";
    } else if (link.back() == '?' || link.back() == '&') {
      link += "id=";
    } else {
      link += "&id=";
    }
  }
  constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : packageName) {
    // Unsigned, so that the shift below gives an index from 0 to 15: byte 0xC3 becomes "%C3".
    auto byte = static_cast<unsigned char>(c);
    bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                      byte == '~';
    if (unreserved) {
      link += c;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 0x0f];
    }
  }
  return link;
}

}  // namespace tg

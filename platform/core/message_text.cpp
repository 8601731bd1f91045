#include "platform/core/message_text.h"

#include <cstdio>
#include <vector>

namespace tg {

namespace {

std::string hexEscape(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02x", byte);
  return text;
}

// Length of the valid UTF-8 sequence at `i` that encodes a printable character (not a C1
// control), or 0.
size_t printableSequence(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xc0) != 0x80) return 0;
  if (n == 2 && c == 0xc2 && b(i + 1) < 0xa0) return 0;  // U+0080 to U+009F: controls
  if (n == 3 && c == 0xe0 && b(i + 1) < 0xa0) return 0;  // overlong
  if (n == 3 && c == 0xed && b(i + 1) >= 0xa0) return 0;  // surrogates
  if (n == 4 && c == 0xf0 && b(i + 1) < 0x90) return 0;  // overlong
  if (n == 4 && c == 0xf4 && b(i + 1) >= 0x90) return 0;  // past U+10FFFF
  return n;
}

// The text as shown, one piece per character.
std::vector<std::string> shownPieces(std::string_view s) {
  std::vector<std::string> pieces;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7f) {
      pieces.emplace_back(1, char(c));
      ++i;
    } else if (c == '\n') {
      pieces.emplace_back("\\n"), ++i;
    } else if (c == '\t') {
      pieces.emplace_back("\\t"), ++i;
    } else if (c == '\r') {
      pieces.emplace_back("\\r"), ++i;
    } else if (size_t n = c >= 0x80 ? printableSequence(s, i) : 0) {
      pieces.emplace_back(s.substr(i, n));
      i += n;
    } else {
      pieces.push_back(hexEscape(c));
      ++i;
    }
  }
  return pieces;
}

// The text as shown; `note` tells the full length when it had to be cut.
std::string excerpt(std::string_view text, size_t maxBytes, std::string* note) {
  const std::vector<std::string> pieces = shownPieces(text);
  size_t total = 0;
  for (const std::string& p : pieces) total += p.size();
  std::string out;
  if (total <= maxBytes) {
    for (const std::string& p : pieces) out += p;
    return out;
  }
  // The start and the end, which is where a name or a number usually shows what it is.
  const size_t half = maxBytes / 2;
  size_t head = 0, used = 0;
  while (head < pieces.size() && used + pieces[head].size() <= half) used += pieces[head++].size();
  size_t tail = pieces.size(), tailUsed = 0;
  while (tail > head && tailUsed + pieces[tail - 1].size() <= half) tailUsed += pieces[--tail].size();
  for (size_t i = 0; i < head; ++i) out += pieces[i];
  out += "...";
  for (size_t i = tail; i < pieces.size(); ++i) out += pieces[i];
  *note = " (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

std::string messageExcerpt(std::string_view text, size_t maxBytes) {
  std::string note;
  std::string shown = excerpt(text, maxBytes, &note);
  return shown + note;
}

std::string quotedForMessage(std::string_view text, size_t maxBytes) {
  std::string note;
  std::string shown = excerpt(text, maxBytes, &note);
  return "'" + shown + "'" + note;
}

}  // namespace tg

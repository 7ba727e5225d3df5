/*
 * Reads one file as bytes, checks that they are UTF-8 and keeps two copies: the stored text and a
 * normalised one. All the work happens in the constructor, which ends either with loadFlg at 1 or
 * with an error text that is also logged. The helpers work on byte offsets, so a bad byte can be
 * turned into a line number and an edge character can be three bytes long.
 */
#include "lib/TextLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "tessel/core/Log.h"

namespace {

const std::string kLoaderIdeographicSpace = "\xE3\x80\x80";
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The search goes on behind the inserted text, so a replacement is not scanned again. `from` must
// not be empty, since an empty string is found at every position and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// Offset of the first byte that is not part of a well-formed UTF-8 sequence, or npos:
// no overlong forms, no surrogates, nothing past U+10FFFF.
size_t invalidUtf8At(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    size_t extra;
    // The second byte is narrowed for four lead bytes: E0 80 would be an overlong form, ED A0 a
    // surrogate, F0 80 overlong again and F4 90 past the last code point.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c < 0x80) extra = 0;
    else if (c >= 0xC2 && c <= 0xDF) extra = 1;
    else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    // A sequence cut off by the end of the text is invalid at its lead byte: two bytes left for a
    // three-byte form give 0 + 2 >= 2. The added 1 keeps a plain ASCII byte from failing here.
    if (i + extra >= s.size() + (extra == 0 ? 1 : 0)) return i;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char b = s[i + k];
      if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return i;
    }
    i += extra + 1;
  }
  return std::string::npos;
}

// Line of a byte offset, with the line breaks before it counted as the text is split.
int lineAt(const std::string& raw, size_t offset) {
  std::string head = replaceAll(replaceAll(replaceAll(raw.substr(0, offset), "\r\n", "\n"), "\n\r", "\n"), "\r", "\n");
  return 1 + static_cast<int>(std::count(head.begin(), head.end(), '\n'));
}

size_t edgeCharAt(const std::string& s, size_t i) {
  if (s[i] == ' ' || s[i] == '\r' || s[i] == '\n') return 1;
  if (s.compare(i, kLoaderIdeographicSpace.size(), kLoaderIdeographicSpace) == 0) return kLoaderIdeographicSpace.size();
  return 0;
}

size_t edgeCharEndingAt(const std::string& s, size_t end) {
  char c = s[end - 1];
  if (c == ' ' || c == '\r' || c == '\n') return 1;
  size_t n = kLoaderIdeographicSpace.size();
  // The check on `end` comes first because end - n is unsigned and would wrap around for a short
  // text.
  if (end >= n && s.compare(end - n, n, kLoaderIdeographicSpace) == 0) return n;
  return 0;
}

}  // namespace

std::string TextLoader::normalize(const std::string& raw, int* droppedLines) {
  // The pairs go before the single CR, and CR LF goes first. For CR LF CR LF this gives two
  // breaks; replacing LF CR first would join the middle two and leave three.
  std::string text = replaceAll(raw, "\r\n", "\n");
  text = replaceAll(text, "\n\r", "\n");
  text = replaceAll(text, "\r", "\n");
  size_t start = 0, end = text.size();
  int dropped = 0;
  while (start < end) {
    size_t n = edgeCharAt(text, start);
    if (n == 0) break;
    // Only LF counts, as no CR is left by now. "\n \nabc" drops 2 lines, so the constructor sets
    // firstLine to 3.
    if (text[start] == '\n') ++dropped;
    start += n;
  }
  while (end > start) {
    size_t n = edgeCharEndingAt(text, end);
    if (n == 0) break;
    end -= n;
  }
  if (droppedLines) *droppedLines = dropped;
  return text.substr(start, end - start);
}

TextLoader::TextLoader(std::string name, const std::string& folder) : fileName(std::move(name)) {
  std::filesystem::path path = std::filesystem::path(folder) / fileName;
  std::error_code ec;
  std::ifstream in;
  // The error_code overload reports a failed lookup as false instead of throwing, and a folder is
  // turned away as well. Binary mode keeps the CR bytes for rawText.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in.is_open()) {
    error = "cannot be read (" + path.string() + ")";
  } else {
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string raw = bytes.str();
    if (in.bad()) {
      error = "cannot be read (" + path.string() + ")";
    } else if (size_t bad = invalidUtf8At(raw); bad != std::string::npos) {
      error = "is not UTF-8 text";
      errorLine = lineAt(raw, bad);
    } else {
      // A byte-order mark would otherwise become part of the first cell.
      if (raw.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) raw.erase(0, kByteOrderMark.size());
      int dropped = 0;
      rawText = raw;
      loadText = normalize(raw, &dropped);
      firstLine = 1 + dropped;
      // An empty file also gets here and counts as loaded, with "" as its text.
      loadFlg = 1;
    }
  }
  if (!error.empty())
    tessel::Log::logError("TextLoader", fileName + (errorLine ? " line " + std::to_string(errorLine) : "") + " " + error);
}

std::string TextLoader::getText() const { return loadFlg == 1 ? loadText : ""; }

// loadFlg stays 1, so isLoaded() still answers true after the text is gone.
void TextLoader::clearText() {
  loadText.clear();
  rawText.clear();
}

// A typewriter on a field of the plain font engine (wide characters 24 wide at size 24,
// others 12; lines 30 high), and readers of what the field shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TextWrite.h"
#include "platform/text/font_engine.h"
#include "platform/text/text_field.h"

namespace textwrite {

inline platform::TextFieldPtr field(double width = 103, double height = 100, double size = 24) {
  auto f = std::make_shared<platform::TextField>();
  f->defaultTextFormat.size = size;
  f->multiline = true;
  f->wordWrap = true;
  f->setWidth(width);
  f->setHeight(height);
  return f;
}

// The shown lines, as plain text.
inline std::vector<std::string> lines(const platform::TextField& f) {
  std::vector<std::string> out(1);
  for (char c : f.text()) {
    if (c == '\r') out.emplace_back();
    else out.back() += c;
  }
  if (out.size() == 1 && out[0].empty()) out.clear();
  return out;
}

// One shown character with the colour and size it is drawn in.
struct Shown {
  std::string ch;
  unsigned colour;
  double size;
  bool operator==(const Shown& o) const { return ch == o.ch && colour == o.colour && size == o.size; }
};

inline std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.ch << "/" << std::hex << s.colour << std::dec << "/" << s.size;
}

// Reads the field's markup back character by character, following the FONT nesting.
inline std::vector<Shown> shown(const platform::TextField& f) {
  std::string m = f.htmlText();
  std::vector<std::pair<unsigned, double>> stack{{0, 0}};
  std::vector<Shown> out;
  auto attr = [](const std::string& tag, const std::string& name) -> std::string {
    size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    size_t from = at + name.size() + 3;
    return tag.substr(from, tag.find('"', from) - from);
  };
  for (size_t i = 0; i < m.size();) {
    if (m[i] == '<') {
      size_t end = m.find('>', i);
      std::string tag = m.substr(i, end - i + 1);
      if (tag.rfind("<FONT", 0) == 0) {
        auto top = stack.back();
        std::string c = attr(tag, "COLOR"), s = attr(tag, "SIZE");
        if (!c.empty()) top.first = std::stoul(c.substr(1), nullptr, 16);
        if (!s.empty()) top.second = std::stod(s);
        stack.push_back(top);
      } else if (tag == "</FONT>") {
        stack.pop_back();
      }
      i = end + 1;
      continue;
    }
    size_t len = platform::utf8CharLength(static_cast<unsigned char>(m[i]));
    std::string ch = m.substr(i, len);
    if (ch == "&") {
      size_t semi = m.find(';', i);
      std::string ent = m.substr(i, semi - i + 1);
      ch = ent == "&lt;" ? "<" : ent == "&gt;" ? ">" : "&";
      len = ent.size();
    }
    out.push_back({ch, stack.back().first, stack.back().second});
    i += len;
  }
  return out;
}

// Runs steps until the writer ends (or `limit` steps); the results in order.
inline std::vector<int> runAll(TextWrite& w, int limit = 500) {
  std::vector<int> results;
  for (int i = 0; i < limit; ++i) {
    int r = w.writeLoop();
    results.push_back(r);
    if (r == TextWrite::PROCESS_OUTPUT_END || r == TextWrite::PROCESS_NOT_STARTED) break;
  }
  return results;
}

}  // namespace textwrite

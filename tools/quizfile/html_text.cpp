#include "quizfile/html_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/codepage/cp437.h"

namespace velmar::tools {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool is_alpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

struct NamedEntity {
  std::string_view name;
  std::uint32_t cp;
};

// The names teachers' editors write: markup, Latin-1 letters and signs,
// typographic punctuation and the Greek and mathematical signs of science
// questions.
constexpr NamedEntity kEntities[] = {
    {"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},    {"iexcl", 0xA1},    {"cent", 0xA2},    {"pound", 0xA3},   {"curren", 0xA4},
    {"yen", 0xA5},     {"brvbar", 0xA6},   {"sect", 0xA7},    {"uml", 0xA8},     {"copy", 0xA9},
    {"ordf", 0xAA},    {"laquo", 0xAB},    {"not", 0xAC},     {"shy", 0xAD},     {"reg", 0xAE},
    {"macr", 0xAF},    {"deg", 0xB0},      {"plusmn", 0xB1},  {"sup2", 0xB2},    {"sup3", 0xB3},
    {"acute", 0xB4},   {"micro", 0xB5},    {"para", 0xB6},    {"middot", 0xB7},  {"cedil", 0xB8},
    {"sup1", 0xB9},    {"ordm", 0xBA},     {"raquo", 0xBB},   {"frac14", 0xBC},  {"frac12", 0xBD},
    {"frac34", 0xBE},  {"iquest", 0xBF},   {"Agrave", 0xC0},  {"Aacute", 0xC1},  {"Acirc", 0xC2},
    {"Atilde", 0xC3},  {"Auml", 0xC4},     {"Aring", 0xC5},   {"AElig", 0xC6},   {"Ccedil", 0xC7},
    {"Egrave", 0xC8},  {"Eacute", 0xC9},   {"Ecirc", 0xCA},   {"Euml", 0xCB},    {"Igrave", 0xCC},
    {"Iacute", 0xCD},  {"Icirc", 0xCE},    {"Iuml", 0xCF},    {"Ntilde", 0xD1},  {"Ograve", 0xD2},
    {"Oacute", 0xD3},  {"Ocirc", 0xD4},    {"Otilde", 0xD5},  {"Ouml", 0xD6},    {"times", 0xD7},
    {"Oslash", 0xD8},  {"Ugrave", 0xD9},   {"Uacute", 0xDA},  {"Ucirc", 0xDB},   {"Uuml", 0xDC},
    {"szlig", 0xDF},   {"agrave", 0xE0},   {"aacute", 0xE1},  {"acirc", 0xE2},   {"atilde", 0xE3},
    {"auml", 0xE4},    {"aring", 0xE5},    {"aelig", 0xE6},   {"ccedil", 0xE7},  {"egrave", 0xE8},
    {"eacute", 0xE9},  {"ecirc", 0xEA},    {"euml", 0xEB},    {"igrave", 0xEC},  {"iacute", 0xED},
    {"icirc", 0xEE},   {"iuml", 0xEF},     {"ntilde", 0xF1},  {"ograve", 0xF2},  {"oacute", 0xF3},
    {"ocirc", 0xF4},   {"otilde", 0xF5},   {"ouml", 0xF6},    {"divide", 0xF7},  {"oslash", 0xF8},
    {"ugrave", 0xF9},  {"uacute", 0xFA},   {"ucirc", 0xFB},   {"uuml", 0xFC},    {"yuml", 0xFF},
    {"ndash", 0x2013}, {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"ldquo", 0x201C}, {"rdquo", 0x201D},  {"bdquo", 0x201E}, {"bull", 0x2022},  {"hellip", 0x2026},
    {"prime", 0x2032}, {"euro", 0x20AC},   {"trade", 0x2122}, {"larr", 0x2190},  {"rarr", 0x2192},
    {"minus", 0x2212}, {"radic", 0x221A},  {"infin", 0x221E}, {"ne", 0x2260},    {"le", 0x2264},
    {"ge", 0x2265},    {"asymp", 0x2248},  {"alpha", 0x3B1},  {"beta", 0x3B2},   {"gamma", 0x3B3},
    {"delta", 0x3B4},  {"epsilon", 0x3B5}, {"theta", 0x3B8},  {"lambda", 0x3BB}, {"mu", 0x3BC},
    {"pi", 0x3C0},     {"sigma", 0x3C3},   {"tau", 0x3C4},    {"phi", 0x3C6},    {"omega", 0x3C9},
    {"Delta", 0x394},  {"Sigma", 0x3A3},
};

// Browsers read &#128; to &#159; as the Windows-1252 characters (word
// processors write &#146; for an apostrophe); 0 where that code page has
// none.
constexpr std::array<std::uint16_t, 32> kWindows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The entity at html[at] ('&'): appends what it stands for and returns
// where it ends, or returns `at` when it is none.
std::size_t decode_entity(std::string_view html, std::size_t at, std::string& out) {
  std::size_t i = at + 1;
  if (i < html.size() && html[i] == '#') {
    ++i;
    const bool hex = i < html.size() && (html[i] == 'x' || html[i] == 'X');
    if (hex) ++i;
    const std::size_t digits = i;
    std::uint32_t cp = 0;
    while (i < html.size() && (hex ? std::isxdigit(static_cast<unsigned char>(html[i])) != 0
                                   : std::isdigit(static_cast<unsigned char>(html[i])) != 0)) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
      if (cp <= 0x10FFFF)
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
      ++i;
    }
    if (i == digits) return at;
    if (cp >= 0x80 && cp <= 0x9F && kWindows1252High[cp - 0x80] != 0) cp = kWindows1252High[cp - 0x80];
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;  // as a browser does
    platform::cp437::append_utf8(out, cp);
    return i < html.size() && html[i] == ';' ? i + 1 : i;
  }
  const std::size_t name = i;
  while (i < html.size() && i - name < 10 && is_alnum(html[i])) ++i;
  if (i == name || i >= html.size() || html[i] != ';') return at;
  const std::string_view wanted = html.substr(name, i - name);
  for (const auto& e : kEntities) {
    if (e.name == wanted) {
      platform::cp437::append_utf8(out, e.cp);
      return i + 1;
    }
  }
  return at;
}

// The text being built: white space collapses as a browser collapses it.
class TextWriter {
 public:
  void space() { pending_space_ = true; }

  void text(std::string_view s) {
    if (pending_space_ && !out_.empty() && out_.back() != '\n') out_ += ' ';
    pending_space_ = false;
    out_ += s;
  }

  // The text so far, and a mark put into it afterwards.
  std::string_view written() const { return out_; }
  void insert(std::size_t at, char c) { out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(at), c); }

  // A <br>: always a new line, so two of them leave an empty one.
  void hard_break() {
    trim_line_end();
    out_ += '\n';
  }

  // A block's edge: a new line unless one has just started.
  void block_break() {
    trim_line_end();
    if (!out_.empty() && out_.back() != '\n') out_ += '\n';
  }

  std::string finish() {
    // A soft hyphen (&shy;) and a zero-width space only say where a
    // browser may break a word: they show nothing, and a quiz has no such
    // breaks.
    for (std::string_view invisible : {"\xC2\xAD", "\xE2\x80\x8B"})
      for (std::size_t at = out_.find(invisible); at != std::string::npos; at = out_.find(invisible, at))
        out_.erase(at, invisible.size());
    trim_line_end();
    while (!out_.empty() && out_.back() == '\n') out_.pop_back();
    std::size_t first = out_.find_first_not_of('\n');
    return first == std::string::npos ? std::string() : out_.substr(first);
  }

 private:
  void trim_line_end() {
    pending_space_ = false;
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
  }

  std::string out_;
  bool pending_space_ = false;
};

bool one_of(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The end of the tag that opens at html[at] ('<'), quoted attribute values
// passed over: the index of its '>', or npos.
std::size_t tag_end(std::string_view html, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    if (quote != 0) {
      if (html[i] == quote) quote = 0;
    } else if (html[i] == '"' || html[i] == '\'') {
      quote = html[i];
    } else if (html[i] == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

// Where "</name" starts at or after `from`, whatever the case of its
// letters, or npos.
std::size_t find_closing(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
    const std::string_view here = html.substr(at + 2, name.size());
    if (here.size() == name.size() && std::equal(here.begin(), here.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        }))
      return at;
  }
  return std::string_view::npos;
}

// A superscript number right after a letter, digit or bracket is a power
// (x<sup>2</sup>, 10<sup>-3</sup>): written "x^2", as plain text writes
// powers, so that it does not read as x2. Other superscripts (1<sup>st</sup>)
// join the text as they are.
void mark_power(TextWriter& w, std::size_t from) {
  const std::string_view text = w.written();
  if (from == 0 || from >= text.size()) return;
  const char before = text[from - 1];
  if (!is_alnum(before) && before != ')') return;
  const std::string_view raised = text.substr(from);
  const std::size_t digits = raised.find_first_not_of("+-");
  if (digits == std::string_view::npos ||
      raised.find_first_not_of("0123456789", digits) != std::string_view::npos)
    return;
  w.insert(from, '^');
}

struct List {
  bool numbered = false;
  int next = 1;
};

}  // namespace

std::string html_to_text(std::string_view html) {
  TextWriter w;
  std::vector<List> lists;
  int pre = 0;
  std::size_t sup = std::string_view::npos;  // where the open <sup> began
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<' && html.substr(i).starts_with("<!--")) {
      const std::size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const bool tag_start =
        c == '<' && i + 1 < html.size() &&
        (is_alpha(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!' || html[i + 1] == '?');
    const std::size_t end = tag_start ? tag_end(html, i) : std::string_view::npos;
    if (end != std::string_view::npos) {
      std::size_t n = i + 1;
      const bool closing = html[n] == '/';
      if (closing) ++n;
      std::string name;
      while (n < end && is_alnum(html[n]))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[n++])));
      i = end + 1;
      if (name == "br") {
        w.hard_break();
      } else if (!closing && (name == "script" || name == "style")) {
        // Their contents are no text: on to the end of their closing tag.
        const std::size_t close = find_closing(html, i, name);
        const std::size_t after = close == std::string_view::npos ? close : tag_end(html, close);
        i = after == std::string_view::npos ? html.size() : after + 1;
      } else if (name == "ul" || name == "ol") {
        w.block_break();
        if (!closing)
          lists.push_back({name == "ol", 1});
        else if (!lists.empty())
          lists.pop_back();
      } else if (name == "li") {
        w.block_break();
        if (!closing) {
          if (!lists.empty() && lists.back().numbered)
            w.text(std::to_string(lists.back().next++) + ". ");
          else
            w.text("- ");
        }
      } else if (name == "pre") {
        w.block_break();
        pre = closing ? std::max(0, pre - 1) : pre + 1;
      } else if (name == "sup") {
        if (!closing)
          sup = w.written().size();
        else if (sup != std::string_view::npos)
          mark_power(w, sup);
        if (closing) sup = std::string_view::npos;
      } else if (name == "td" || name == "th") {
        w.space();
      } else if (one_of(name, {"p",      "div",      "h1",      "h2",      "h3",         "h4",
                               "h5",     "h6",       "tr",      "table",   "blockquote", "hr",
                               "dl",     "dt",       "dd",      "section", "article",    "header",
                               "footer", "caption",  "address", "figure",  "figcaption", "center",
                               "form",   "fieldset", "nav",     "main",    "aside"})) {
        w.block_break();
      }
      continue;
    }
    if (c == '&') {
      std::string decoded;
      const std::size_t after = decode_entity(html, i, decoded);
      if (after != i) {
        // A no-break space stays where it is written, never collapsed.
        w.text(decoded == "\xC2\xA0" ? " " : decoded);
        i = after;
        continue;
      }
    }
    if (is_space(c)) {
      if (pre > 0 && c == '\n')
        w.hard_break();
      else if (pre > 0 && c != '\r')
        w.text(std::string(1, c == '\t' ? ' ' : c));
      else
        w.space();
      ++i;
      continue;
    }
    std::size_t run = i + 1;
    while (run < html.size() && html[run] != '<' && html[run] != '&' && !is_space(html[run])) ++run;
    w.text(html.substr(i, run - i));
    i = run;
  }
  return w.finish();
}

namespace {

bool md_punct(char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; }

// A piece of a markdown line: text, or a run of '*', '_' or '~' that may
// open or close an emphasis.
struct Piece {
  std::string text;
  char delim = 0;
  int count = 0;
  bool can_open = false;
  bool can_close = false;
};

// Links nested deeper than this in one another's labels are read as plain
// text: the reading recurses once per level, and no teacher nests links.
constexpr int kLinkDepth = 8;

std::string md_inline(std::string_view s, int depth = 0);

// The index of the bracket that closes the one at s[at], or npos.
std::size_t closing_bracket(std::string_view s, std::size_t at, char open, char close) {
  int depth = 0;
  for (std::size_t i = at; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == open) {
      ++depth;
    } else if (s[i] == close && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// A link's label is inline markup of its own, read by md_inline: the
// recursion goes as deep as links nest in one another's labels, at most
// kLinkDepth.
// NOLINTNEXTLINE(misc-no-recursion): a link's label is read through md_inline
std::vector<Piece> md_pieces(std::string_view s, int depth) {
  std::vector<Piece> pieces;
  auto text = [&](std::string_view t) {
    if (pieces.empty() || pieces.back().delim != 0) pieces.push_back({});
    pieces.back().text += t;
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\' && i + 1 < s.size() && md_punct(s[i + 1])) {
      text(s.substr(i + 1, 1));
      i += 2;
    } else if (c == '`') {
      std::size_t n = i;
      while (n < s.size() && s[n] == '`') ++n;
      const std::string_view ticks = s.substr(i, n - i);
      std::size_t close = s.find(ticks, n);
      while (close != std::string_view::npos && close + ticks.size() < s.size() &&
             s[close + ticks.size()] == '`')
        close = s.find(ticks, close + ticks.size() + 1);
      if (close == std::string_view::npos) {
        text(ticks);
        i = n;
        continue;
      }
      std::string_view code = s.substr(n, close - n);
      if (code.size() >= 2 && code.front() == ' ' && code.back() == ' ')
        code = code.substr(1, code.size() - 2);
      text(code);
      i = close + ticks.size();
    } else if (depth < kLinkDepth && (c == '[' || (c == '!' && i + 1 < s.size() && s[i + 1] == '['))) {
      const std::size_t open = c == '!' ? i + 1 : i;
      const std::size_t label_end = closing_bracket(s, open, '[', ']');
      const std::size_t target_end =
          label_end != std::string_view::npos && label_end + 1 < s.size() && s[label_end + 1] == '('
              ? closing_bracket(s, label_end + 1, '(', ')')
              : std::string_view::npos;
      if (target_end == std::string_view::npos) {
        text(s.substr(i, 1));
        ++i;
        continue;
      }
      text(md_inline(s.substr(open + 1, label_end - open - 1), depth + 1));
      i = target_end + 1;
    } else if (c == '*' || c == '_' || c == '~') {
      std::size_t n = i;
      while (n < s.size() && s[n] == c) ++n;
      const int count = static_cast<int>(n - i);
      if (c == '~' && count < 2) {
        text(s.substr(i, n - i));
        i = n;
        continue;
      }
      const char before = i == 0 ? ' ' : s[i - 1];
      const char after = n >= s.size() ? ' ' : s[n];
      const bool left = !is_space(after) && (!md_punct(after) || is_space(before) || md_punct(before));
      const bool right = !is_space(before) && (!md_punct(before) || is_space(after) || md_punct(after));
      Piece p{"", c, count, left, right};
      if (c == '_') {
        p.can_open = left && (!right || md_punct(before));
        p.can_close = right && (!left || md_punct(after));
      }
      pieces.push_back(p);
      i = n;
    } else {
      std::size_t n = i + 1;
      while (n < s.size() && std::string_view("\\`[!*_~").find(s[n]) == std::string_view::npos) ++n;
      text(s.substr(i, n - i));
      i = n;
    }
  }
  return pieces;
}

// NOLINTNEXTLINE(misc-no-recursion): link labels are read through md_pieces
std::string md_inline(std::string_view s, int depth) {
  std::vector<Piece> pieces = md_pieces(s, depth);
  std::vector<std::size_t> openers;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    Piece& closer = pieces[k];
    if (closer.delim == 0) continue;
    if (closer.can_close) {
      for (std::size_t o = openers.size(); o-- > 0 && closer.count > 0;) {
        Piece& opener = pieces[openers[o]];
        if (opener.delim != closer.delim || opener.count == 0) continue;
        const int used = closer.delim == '~' ? 2 : std::min({2, opener.count, closer.count});
        if (closer.delim == '~' && (opener.count < 2 || closer.count < 2)) continue;
        opener.count -= used;
        closer.count -= used;
        openers.resize(opener.count > 0 ? o + 1 : o);
        o = openers.size();
      }
    }
    if (closer.count > 0 && closer.can_open) openers.push_back(k);
  }
  std::string out;
  for (const Piece& p : pieces)
    out += p.delim == 0 ? p.text : std::string(static_cast<std::size_t>(p.count), p.delim);
  return out;
}

// A markdown line's kind and what it holds once its block mark is read.
struct MdLine {
  enum class Kind { blank, rule, fence, heading, item, text };
  Kind kind = Kind::text;
  std::string mark;  // "- " or "3. " for an item
  std::string_view rest;
};

MdLine md_line(std::string_view l) {
  std::size_t b = l.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {MdLine::Kind::blank, "", {}};
  std::string_view t = l.substr(b);
  while (t.starts_with('>')) {
    t.remove_prefix(1);
    t.remove_prefix(std::min(t.find_first_not_of(" \t"), t.size()));
  }
  if (t.empty()) return {MdLine::Kind::blank, "", {}};
  if (t.starts_with("```") || t.starts_with("~~~")) return {MdLine::Kind::fence, "", {}};
  if (std::string_view("-*_").find(t[0]) != std::string_view::npos) {
    const auto marks = static_cast<std::size_t>(std::count(t.begin(), t.end(), t[0]));
    if (marks >= 3 && t.find_first_not_of(std::string(1, t[0]) + " \t") == std::string_view::npos)
      return {MdLine::Kind::rule, "", {}};
  }
  if (t[0] == '#') {
    std::size_t n = t.find_first_not_of('#');
    if (n <= 6 && (n == std::string_view::npos || t[n] == ' ' || t[n] == '\t')) {
      std::string_view rest = n == std::string_view::npos ? std::string_view() : t.substr(n);
      // Closing #s go when a space comes before them.
      rest = rest.substr(0, rest.find_last_not_of(" \t") + 1);
      const std::size_t hashes = rest.find_last_not_of('#');
      if (hashes == std::string_view::npos)
        rest = {};
      else if (hashes + 1 < rest.size() && (rest[hashes] == ' ' || rest[hashes] == '\t'))
        rest = rest.substr(0, hashes);
      return {MdLine::Kind::heading, "", rest};
    }
  }
  if (t.size() >= 2 && (t[0] == '-' || t[0] == '*' || t[0] == '+') && (t[1] == ' ' || t[1] == '\t'))
    return {MdLine::Kind::item, "- ", t.substr(2)};
  std::size_t d = 0;
  while (d < t.size() && d < 9 && std::isdigit(static_cast<unsigned char>(t[d])) != 0) ++d;
  if (d > 0 && d + 1 < t.size() && (t[d] == '.' || t[d] == ')') && (t[d + 1] == ' ' || t[d + 1] == '\t'))
    return {MdLine::Kind::item, std::string(t.substr(0, d)) + ". ", t.substr(d + 2)};
  return {MdLine::Kind::text, "", t};
}

std::string trim(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

}  // namespace

std::string markdown_to_text(std::string_view md) {
  struct Block {
    std::string mark;
    std::string text;
    bool code = false;
    bool open = true;     // later lines of a paragraph join it
    bool broken = false;  // its last line ends in a hard break
  };
  std::vector<Block> blocks;
  bool fenced = false;
  std::size_t at = 0;
  while (at <= md.size()) {
    std::size_t end = md.find('\n', at);
    if (end == std::string_view::npos) end = md.size();
    std::string_view l = md.substr(at, end - at);
    at = end + 1;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    const MdLine line = md_line(l);
    if (fenced) {
      if (line.kind == MdLine::Kind::fence)
        fenced = false;
      else
        blocks.push_back({"", std::string(l), true, false});
    } else if (line.kind == MdLine::Kind::fence) {
      fenced = true;
    } else if (line.kind == MdLine::Kind::blank || line.kind == MdLine::Kind::rule) {
      if (!blocks.empty()) blocks.back().open = false;
    } else if (line.kind == MdLine::Kind::heading) {
      blocks.push_back({"", trim(line.rest), false, false});
    } else if (line.kind == MdLine::Kind::item) {
      blocks.push_back({line.mark, trim(line.rest), false, true});
    } else if (!blocks.empty() && blocks.back().open) {
      // Two spaces or a backslash at the end of a line break it; other
      // line ends inside a paragraph are spaces.
      Block& b = blocks.back();
      b.text += b.broken ? "\n" : " ";
      b.text += trim(line.rest);
    } else {
      blocks.push_back({"", trim(line.rest), false, true});
    }
    if (!blocks.empty() && blocks.back().open && !blocks.back().code) {
      Block& b = blocks.back();
      b.broken = l.ends_with("  ") || b.text.ends_with('\\');
      if (b.text.ends_with('\\')) b.text.pop_back();
    }
    if (end == md.size()) break;
  }
  std::string out;
  for (const Block& b : blocks) {
    if (!out.empty()) out += '\n';
    out += b.mark;
    out += b.code ? b.text : md_inline(b.text);
  }
  return out;
}

}  // namespace velmar::tools

#include "platform/codepage/closest_letter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/codepage/cp437.h"

namespace velmar::platform::cp437 {

namespace {

// The base letter of each code point of a block, from its Unicode
// decomposition (the letter without its marks); '.' where there is none and
// '*' where it is more than one letter (those are in kSpecials).
struct Block {
  char32_t first;
  std::string_view bases;
};
constexpr std::array<Block, 4> kBlocks = {{
    // U+00C0 Latin-1 Supplement, the letters
    {0x00C0, "AAAAAA*CEEEEIIII.NOOOOO.OUUUUY..aaaaaa*ceeeeiiii.nooooo.ouuuuy.y"},
    // U+0100 Latin Extended-A
    {0x0100,
     "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiI...JjKk.LlLlLlL"
     "lLlNnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz."},
    // U+0180 Latin Extended-B
    {0x0180,
     "bBBb...Cc.DDd....FfG.*.IKkl..NnOOo**Pp.....tTtTUu.VYyZz........."
     "....*D**L**N*AaIiOoUuUuUuUuUu.AaAa**GgGgKkOoOo..j*D*Gg..NnAa**Oo"
     "AaAaEeEeIiIiOoOoRrRrUuUuSsTt..HhNd**ZzAaEeOoOoOoOoYylnt...ACcLTs"
     "z..B..EeJj.qRrYy"},
    // U+1E00 Latin Extended Additional (with the Vietnamese letters)
    {0x1E00,
     "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
     "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
     "WwWwWwWwWwXxXxYyZzZzZzhtwya.....AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
     "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy....Yy"},
}};

// Letters made of two, letters without a decomposition, and the marks that
// stand for plain ASCII ones in names and texts.
constexpr std::pair<char32_t, const char*> kSpecials[] = {
    {U'Ð', "D"},  {U'×', "x"},   {U'Þ', "TH"}, {U'ð', "d"},  {U'þ', "th"}, {U'ı', "i"},  {U'Ĳ', "IJ"},
    {U'ĳ', "ij"}, {U'ĸ', "k"},   {U'ŉ', "'n"}, {U'Ŋ', "N"},  {U'ŋ', "n"},  {U'Œ', "OE"}, {U'œ', "oe"},
    {U'ſ', "s"},  {U'ƕ', "hv"},  {U'Ƣ', "OI"}, {U'ƣ', "oi"}, {U'Ǆ', "DZ"}, {U'ǅ', "Dz"}, {U'ǆ', "dz"},
    {U'Ǉ', "LJ"}, {U'ǈ', "Lj"},  {U'ǉ', "lj"}, {U'Ǌ', "NJ"}, {U'ǋ', "Nj"}, {U'ǌ', "nj"}, {U'Ǣ', "AE"},
    {U'ǣ', "ae"}, {U'Ǳ', "DZ"},  {U'ǲ', "Dz"}, {U'ǳ', "dz"}, {U'Ǽ', "AE"}, {U'ǽ', "ae"}, {U'Ȣ', "OU"},
    {U'ȣ', "ou"}, {U'ẞ', "SS"},  {U'‘', "'"},  {U'’', "'"},  {U'‚', ","},  {U'‛', "'"},  {U'ʼ', "'"},
    {U'“', "\""}, {U'”', "\""},  {U'„', "\""}, {U'‐', "-"},  {U'‑', "-"},  {U'‒', "-"},  {U'–', "-"},
    {U'—', "-"},  {U'…', "..."}, {U'‹', "<"},  {U'›', ">"},
};

// The code page's lower-case letters with their capital: its own where it
// has one, the plain letter where not.
constexpr std::pair<std::uint8_t, char> kCapitals[] = {
    {0x87, '\x80'}, {0x81, '\x9A'}, {0x82, '\x90'}, {0x83, 'A'},    {0x84, '\x8E'},
    {0x85, 'A'},    {0x86, '\x8F'}, {0x88, 'E'},    {0x89, 'E'},    {0x8A, 'E'},
    {0x8B, 'I'},    {0x8C, 'I'},    {0x8D, 'I'},    {0x91, '\x92'}, {0x93, 'O'},
    {0x94, '\x99'}, {0x95, 'O'},    {0x96, 'U'},    {0x97, 'U'},    {0x98, 'Y'},
    {0xA0, 'A'},    {0xA1, 'I'},    {0xA2, 'O'},    {0xA3, 'U'},    {0xA4, '\xA5'},
};

}  // namespace

std::string closest(char32_t code_point) {
  if (auto byte = from_unicode(code_point)) return std::string(1, static_cast<char>(*byte));
  for (const auto& [cp, text] : kSpecials)
    if (cp == code_point) return text;
  for (const Block& block : kBlocks) {
    if (code_point < block.first || code_point - block.first >= block.bases.size()) continue;
    const char base = block.bases[code_point - block.first];
    if (base != '.' && base != '*') return std::string(1, base);
  }
  return "?";
}

char name_upper_case(char cp437) {
  if (cp437 >= 'a' && cp437 <= 'z') return static_cast<char>(cp437 - 'a' + 'A');
  const auto byte = static_cast<std::uint8_t>(cp437);
  for (const auto& [lower, upper] : kCapitals)
    if (lower == byte) return upper;
  return cp437;
}

std::string name_upper_case(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) c = name_upper_case(c);
  return out;
}

}  // namespace velmar::platform::cp437

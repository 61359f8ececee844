// The closest code page 437 form of a character the code page lacks, so that
// a name typed or written in any Latin script keeps every letter: "São" is
// "Sao", "Nguyễn" is "Nguyen", "Łukasz" is "Lukasz", "œuvre" is "oeuvre".
// Accented letters the code page has stay as they are (é, ü, ñ, å, ß, Æ).
#pragma once

#include <string>
#include <string_view>

namespace velmar::platform::cp437 {

// The code page 437 bytes for one code point: its own byte when the code
// page has it, else the letter(s) it is made from (the Unicode decomposition
// of the Latin letters with diacritics, Latin Extended-A and -B and the
// Latin Extended Additional block with Vietnamese, plus a few letters and
// marks of their own: Œ is OE, Þ is TH, Ł is L, ’ is '), else "?". Never
// empty.
std::string closest(char32_t code_point);

// The letter in capitals as a name is recorded: the code page's own capital
// where it has one (ü Ü, é É, ñ Ñ, ç Ç, å Å, æ Æ, ä Ä, ö Ö), the plain
// capital where it has none (á A, ê E, ÿ Y), everything else unchanged (ß
// has no capital in the code page).
char name_upper_case(char cp437);
std::string name_upper_case(std::string_view cp437);

}  // namespace velmar::platform::cp437

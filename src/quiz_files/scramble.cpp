// The scrambled quiz password and answer codes: pairs of (key, key XOR character).
#include "quiz_files/scramble.h"

#include "platform/codepage/ascii.h"
#include "quiz_files/quiz_bytes.h"

namespace velmar::quiz {

KeySource fixed_keys() {
  return [] { return std::uint8_t{0xA7}; };
}

// The returned source keeps a reference, so the generator must outlive it.
KeySource random_keys(platform::Random& random) {
  return [&random] {
    auto k = static_cast<int>(random.next() * 255.0);  // 0..254
    // A draw of 0.5 gives 127 and so key 128; the cap keeps a draw of 1.0 at 255 instead of
    // wrapping to 0.
    return static_cast<std::uint8_t>(1 + (k > 254 ? 254 : k));
  };
}

bool password_is_blank(std::string_view field16) {
  if (field16.empty() || field16[0] == '\0') return true;
  return field16.find_first_not_of(' ') == std::string_view::npos;
}

std::string unscramble_password(std::string_view field16) {
  std::string out;
  // Stops after 8 characters or at an incomplete pair, so a short field gives a shorter text.
  for (std::size_t i = 0; i + 1 < field16.size() && out.size() < 8; i += 2)
    out += static_cast<char>(field16[i] ^ field16[i + 1]);
  return out;
}

Result<std::string> scramble_password(std::string_view password, const KeySource& keys) {
  if (password.size() > 8) return bad_file("a quiz password has at most 8 characters");
  if (platform::trim_blanks_view(password).empty()) return std::string(16, ' ');
  std::string plain(password);
  plain.resize(8, ' ');
  std::string out;
  for (char c : plain) {
    std::uint8_t key = keys();
    // A caller's own KeySource may return 0, and a first byte of 0 would make password_is_blank
    // report no password.
    if (key == 0) key = 1;
    out += static_cast<char>(key);
    out += static_cast<char>(key ^ static_cast<std::uint8_t>(c));
  }
  return out;
}

bool password_accepted(std::string_view field16, std::string_view typed, const MasterPasswordCheck& master) {
  std::string entry(platform::trim_blanks_view(typed));
  // Only the stored side is upper-cased, so an entry must already be in upper case to match it.
  std::string wanted(platform::trim_blanks_view(platform::upper_case(unscramble_password(field16))));
  if (entry == wanted) return true;
  return master && master(entry);
}

char decode_answer_code(std::string_view two_bytes) { return static_cast<char>(two_bytes[1] ^ two_bytes[0]); }

// With key 0xA7, 'B' (0x42) is stored as A7 E5, and E5 XOR A7 gives 0x42 back.
std::string scramble_answer_code(char code, const KeySource& keys) {
  std::uint8_t key = keys();
  if (key == 0) key = 1;
  std::string out;
  out += static_cast<char>(key);
  out += static_cast<char>(key ^ static_cast<std::uint8_t>(code));
  return out;
}

}  // namespace velmar::quiz

// Passwords and answer codes
//
// Both are stored as pairs of bytes (key, key XOR character). The writer's
// key bytes come from a KeySource: fixed_keys() gives the same bytes every
// time (reproducible files), random_keys() draws them from the generator.
// Key bytes are never 0, so a scrambled password never starts with 0 (which
// would read as "no password").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/result.h"

namespace velmar::quiz {

using platform::Error;
using platform::Result;
using platform::Status;

using KeySource = std::function<std::uint8_t()>;
KeySource fixed_keys();                           // always 0xA7
KeySource random_keys(platform::Random& random);  // 1..255

// No password: the field is 16 spaces or starts with byte 0.
bool password_is_blank(std::string_view field16);
// The 8 characters: character i = byte 2i-1 XOR byte 2i.
std::string unscramble_password(std::string_view field16);
// The password (at most 8 characters, padded with spaces); a password that is
// blank after trimming gives 16 spaces.
Result<std::string> scramble_password(std::string_view password, const KeySource& keys);

// Checks the master password; may be empty (no master password).
using MasterPasswordCheck = std::function<bool(std::string_view typed)>;
// The typed entry, trimmed, against the unscrambled password upper-cased and
// trimmed, or against the master password.
bool password_accepted(std::string_view field16, std::string_view typed, const MasterPasswordCheck& master);

char decode_answer_code(std::string_view two_bytes);  // byte 2 XOR byte 1
std::string scramble_answer_code(char code, const KeySource& keys);

}  // namespace velmar::quiz

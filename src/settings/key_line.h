// Changing one top-level key of a settings text (TOML) where it stands,
// keeping every other line as it is: the administrator's comments, blank
// lines and the order of the keys survive a change made by the tool.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <toml++/toml.h>

namespace velmar::quiz {

// The text with the top-level key `key` set to the line `key = value_toml`
// (value_toml already in TOML form, on one line). `table` is `text` parsed.
// A key that is there has its line (all its lines, for a value over
// several) replaced; a new key goes after a commented-out example of it
// ("#key = ..."), else before the first table header, else at the end.
std::string with_key_line(std::string_view text, const toml::table& table, std::string_view key,
                          std::string_view value_toml);

// The text without the top-level key `key` (its lines removed); the text as
// it is when the key is not there.
std::string without_key_line(std::string_view text, const toml::table& table, std::string_view key);

}  // namespace velmar::quiz

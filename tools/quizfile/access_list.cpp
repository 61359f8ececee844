/*
 * Works on a quiz's access numbers as a plain vector in memory, where the sign of an entry tells
 * used (negative) from unused and its magnitude is the number itself. Restoring flips signs in
 * place and adding appends at the end, so no entry changes its position; change_access_numbers
 * relies on that when it works out which entries in the file to write. Both edits check the whole
 * request before touching the list, then hand back notes for the user.
 */
#include "quizfile/access_list.h"

#include <set>
#include <sstream>

#include "quiz_files/access_numbers.h"

namespace velmar::tools {

namespace {

using platform::Error;
using platform::ErrorCode;

constexpr std::int32_t kMaxAccessNumber = 999999999;  // nine digits, the entry field's width

std::int32_t magnitude(std::int32_t v) { return v < 0 ? -v : v; }

std::string count_of(std::size_t n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::string access_totals_line(int total, int used) {
  if (total == 0) return "The quiz uses no access numbers.\n";
  return std::to_string(total) + " access number" + (total == 1 ? "" : "s") + ": " +
         std::to_string(total - used) + " unused, " + std::to_string(used) + " used\n";
}

std::string list_access_numbers(const quiz::QuizModel& model) {
  std::ostringstream out;
  int used = 0;
  for (auto v : model.access_numbers) {
    out << magnitude(v) << (v < 0 ? "  used\n" : "  unused\n");
    if (v < 0) ++used;
  }
  out << access_totals_line(static_cast<int>(model.access_numbers.size()), used);
  return out.str();
}

platform::Result<std::vector<std::string>> restore_access_numbers(std::vector<std::int32_t>& entries,
                                                                  const std::vector<std::int32_t>& numbers) {
  std::vector<std::string> notes;
  if (numbers.empty()) {
    std::size_t restored = 0;
    for (auto& v : entries) {
      if (v < 0) {
        v = -v;
        ++restored;
      }
    }
    notes.push_back(count_of(restored, "access number") + " made unused again");
    return notes;
  }
  // Every name is looked up before the first sign changes, so one unknown number leaves the list
  // as it was.
  for (auto n : numbers) {
    bool found = false;
    for (auto v : entries) found = found || magnitude(v) == n;
    if (!found) return Error{ErrorCode::not_found, "the quiz has no access number " + std::to_string(n)};
  }
  // A number named twice is restored once: with -1001 in the list, naming 1001 twice notes that it
  // was made unused again, then that it was not used.
  for (auto n : numbers) {
    for (auto& v : entries) {
      if (magnitude(v) != n) continue;
      if (v < 0) {
        v = n;
        notes.push_back(std::to_string(n) + " made unused again");
      } else {
        notes.push_back(std::to_string(n) + " was not used");
      }
    }
  }
  return notes;
}

platform::Result<std::vector<std::string>> add_access_numbers(std::vector<std::int32_t>& entries,
                                                              const std::vector<std::int32_t>& numbers) {
  // Holding magnitudes makes a used number, stored as -1001, block adding 1001; as new numbers go
  // in too, a repeat within the request is also refused.
  std::set<std::int32_t> present;
  for (auto v : entries) present.insert(magnitude(v));
  for (auto n : numbers) {
    if (n < 1 || n > kMaxAccessNumber) {
      return Error{ErrorCode::bad_name, std::to_string(n) + " is not an access number (1 to 999999999)"};
    }
    if (!present.insert(n).second) {
      return Error{ErrorCode::already_exists,
                   "the access number " + std::to_string(n) + " is already in the quiz"};
    }
  }
  if (present.size() > static_cast<std::size_t>(quiz::kMaxAccessNumbers)) {
    return Error{ErrorCode::bad_record,
                 "a quiz holds at most 999 access numbers; it would have " + std::to_string(present.size())};
  }
  for (auto n : numbers) entries.push_back(n);
  return std::vector<std::string>{count_of(numbers.size(), "access number") + " added"};
}

platform::Result<std::int32_t> parse_access_argument(const std::string& text) {
  // At most nine digits keeps the value within 32 bits, so the cast below loses nothing. Leading
  // zeros pass: 007 gives 7, while 000 gets through here and is refused as 0.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
    return Error{ErrorCode::bad_name, "'" + text + "' is not an access number (1 to 999999999, digits only)"};
  }
  auto v = static_cast<std::int32_t>(std::stol(text));
  if (v == 0) return Error{ErrorCode::bad_name, "0 is not an access number"};
  return v;
}

}  // namespace velmar::tools

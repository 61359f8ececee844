/*
 * Joins two sources by access number: the score file's records tell who used a number, and the
 * sign in the quiz's own list tells whether it counts as used now. access_uses first groups the
 * records in a map keyed by the positive number; list_access_numbers then walks the quiz's list
 * and looks each number up there. Numbers in the map that the quiz lacks are not listed.
 */
#include "quizfile/access_usage.h"

#include <charconv>
#include <sstream>

#include "platform/codepage/ascii.h"
#include "platform/codepage/cp437.h"
#include "quizfile/access_list.h"

namespace velmar::tools {

namespace {

using platform::trim_blanks_view;

// A record too short to have field i gives empty text, as a blank field does.
std::string field(const std::vector<std::string>& record, std::size_t i) {
  return i < record.size() ? platform::cp437::to_utf8(trim_blanks_view(record[i])) : std::string();
}

std::string uses_text(const std::vector<AccessUse>& uses) {
  std::string out;
  for (const auto& u : uses) {
    out += (out.empty() ? "" : ", ") + (u.name.empty() ? std::string("(no name)") : u.name);
    if (!u.date.empty()) out += " on " + u.date;
    if (!u.time.empty()) out += " at " + u.time;
  }
  return out;
}

}  // namespace

std::map<std::int32_t, std::vector<AccessUse>> access_uses(const quiz::ScoreFile& scores) {
  std::map<std::int32_t, std::vector<AccessUse>> out;
  for (const auto& record : scores.records) {
    const std::string access = field(record, 6);
    std::int32_t n = 0;
    auto [end, ec] = std::from_chars(access.data(), access.data() + access.size(), n);
    // The whole field must be a positive number that fits: 1001x stops before the end and is
    // skipped, and so are 0 and -5.
    if (access.empty() || ec != std::errc() || end != access.data() + access.size() || n <= 0) continue;
    out[n].push_back({field(record, 0), field(record, 4), field(record, 5)});
  }
  return out;
}

std::string list_access_numbers(const quiz::QuizModel& model,
                                const std::map<std::int32_t, std::vector<AccessUse>>& uses) {
  std::ostringstream out;
  int used = 0;
  for (auto v : model.access_numbers) {
    const std::int32_t n = v < 0 ? -v : v;
    auto it = uses.find(n);
    out << n;
    if (v < 0) {
      ++used;
      out << (it == uses.end() ? "  used (no attempt with it in the score file)"
                               : "  used by " + uses_text(it->second));
    } else {
      out << "  unused";
      if (it != uses.end()) out << " (given back; used before by " << uses_text(it->second) << ")";
    }
    out << "\n";
  }
  out << access_totals_line(static_cast<int>(model.access_numbers.size()), used);
  return out.str();
}

}  // namespace velmar::tools

/*
 * Turns a quiz and its score records into figures for each question and a spread of the attempts'
 * percentages. analyse_items reads the percentages first, because a record's group must be known
 * before its answers are counted. It then sets up one Tally per answer field from the quiz text,
 * passes over the answers once and copies the tallies into the result. Choice fields go through a
 * flat table of counters that is summed into the tallies after the pass, while other fields are
 * counted directly. Typed answers stay views into the score file until the few to be reported are
 * converted, so its bytes must stay in place until then.
 */
#include "quizfile/item_analysis.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "platform/codepage/ascii.h"
#include "quizfile/question_facts.h"
#include "quizfile/report_text.h"
#include "text/question_parts.h"

namespace velmar::tools {

namespace {

using platform::trim_blanks_view;

constexpr std::size_t kCommonTexts = 5;
// Below one half, so the two groups cannot overlap: 10 ranked records give lround(2.7) = 3 at each
// end and leave 4 in the middle.
constexpr double kGroupShare = 0.27;
constexpr int kLetters = 20;          // "A".."T"
constexpr int kOtherSlot = kLetters;  // a recorded byte that is no answer letter
constexpr int kNoneSlot = kLetters + 1;

// The values index group_seen, group_right and the blocks of the cell table, so they must stay 0
// to 2. A record is middle unless it is ranked into another group.
enum class Group : std::uint8_t { middle, upper, lower };

// What one pass over the records counts for one question.
struct Tally {
  ItemKind kind = ItemKind::choice;
  bool typed_field = false;
  std::size_t start = 0;  // of its field in a record
  std::size_t width = 0;
  int pair_count = 0;
  int presented = 0;
  int right = 0;
  std::array<int, kLetters + 2> letters{};  // by slot: A..T, other, none
  std::array<int, kLetters> pairs_right{};
  int group_seen[3]{};
  int group_right[3]{};
  std::unordered_map<std::string_view, int> texts;  // views into the score file
};

// The percentage field (3 characters, right-justified), or -1.
int percent_of_field(std::string_view field) {
  field = trim_blanks_view(field);
  // The length limit also keeps the sum below far from overflowing an int. A sign or any other
  // character that is not a digit makes the field unreadable, so -1 cannot be mistaken for a
  // recorded value.
  if (field.empty() || field.size() > 4) return -1;
  int v = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Every byte gets a slot: 'A' gives 0, 'T' gives 19, a blank gives 21, and anything else, such as
// 'U' or 'a', gives 20.
int letter_slot(char c) {
  return c == ' ' ? kNoneSlot : c >= 'A' && c < 'A' + kLetters ? c - 'A' : kOtherSlot;
}

// Takes its own copy because the median needs the values sorted. An empty list returns early,
// before the division by n and the look at the middle element.
AttemptSpread spread_of(std::vector<int> percents) {
  AttemptSpread s;
  s.attempts = static_cast<int>(percents.size());
  if (percents.empty()) return s;
  std::sort(percents.begin(), percents.end());
  double sum = 0;
  for (int p : percents) sum += p;
  const auto n = static_cast<double>(percents.size());
  s.mean = sum / n;
  const std::size_t mid = percents.size() / 2;
  // An even count averages the two middle values: 40 and 50 give 45.0.
  s.median = percents.size() % 2 == 1 ? percents[mid] : (percents[mid - 1] + percents[mid]) / 2.0;
  if (percents.size() >= 2) {
    double squares = 0;
    for (int p : percents) squares += (p - s.mean) * (p - s.mean);
    // Dividing by n - 1 is why two attempts are needed. For 40 and 60 the mean is 50, the squares
    // sum to 200, and the deviation is the root of 200 / 1, about 14.1.
    s.deviation = std::sqrt(squares / (n - 1));
  }
  // The clamp puts 100 in the last bin with 90 to 99, since 100 / 10 would be one past the end.
  for (int p : percents) ++s.bins[static_cast<std::size_t>(std::clamp(p / 10, 0, 9))];
  return s;
}

// Which group each record is in: the upper and lower 27 % by percentage
// (ties in file order); records without a readable percentage in neither.
std::vector<Group> groups_of(const std::vector<int>& percents) {
  std::vector<std::size_t> ranked;
  for (std::size_t r = 0; r < percents.size(); ++r)
    if (percents[r] >= 0) ranked.push_back(r);
  // The stable sort keeps ties in file order, which makes the groups repeatable. Where a tie
  // crosses a group's border, earlier records go to the upper group and later ones to the lower.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [&](std::size_t x, std::size_t y) { return percents[x] > percents[y]; });
  std::vector<Group> groups(percents.size(), Group::middle);
  const auto size = static_cast<std::size_t>(std::lround(kGroupShare * static_cast<double>(ranked.size())));
  if (ranked.size() < 2) return groups;
  for (std::size_t i = 0; i < size; ++i) {
    // Works inwards from both ends of the ranking; the result is indexed by record, not by rank.
    groups[ranked[i]] = Group::upper;
    groups[ranked[ranked.size() - 1 - i]] = Group::lower;
  }
  return groups;
}

// A typed field: the mark and up to 20 characters.
void count_typed_field(Tally& t, std::string_view field, Group group) {
  // The field must hold at least one byte, as the mark is read without a check.
  const char mark = field[0];
  const std::string_view answer = trim_blanks_view(field.substr(1));
  // A blank mark with no text means the question was not presented. A blank mark with text still
  // counts as an answer.
  if (mark == ' ' && answer.empty()) return;
  if (t.kind == ItemKind::matching) {
    // Pair k is right when the k-th letter is the k-th of the alphabet: "ACB" matches the first
    // pair only. An answer that is too short leaves the remaining pairs unmatched.
    for (int k = 0; k < t.pair_count && static_cast<std::size_t>(k) < answer.size(); ++k)
      t.pairs_right[static_cast<std::size_t>(k)] += answer[static_cast<std::size_t>(k)] == 'A' + k;
  }
  // Only wrong answers are collected, except in a survey, where all are. A wrong answer left empty
  // is counted under "".
  if (mark == '-' || t.kind == ItemKind::survey) ++t.texts[answer];
  ++t.presented;
  const int right = mark == '+';
  t.right += right;
  ++t.group_seen[static_cast<int>(group)];
  t.group_right[static_cast<int>(group)] += right;
}

// Choice fields are two bytes, a mark and a letter, and most questions of a
// quiz are choice questions: each of their fields costs one increment in a
// table of cells by group, question, mark and letter, and the figures are
// summed from the cells afterwards.
constexpr int kSlots = kLetters + 2;
// The last enumerator is the number of rows, not a mark.
enum MarkCell { blank_mark, plus_mark, other_mark, mark_cells };
constexpr int kCells = mark_cells * kSlots;

// Holds the row start and the column apart, so a field's cell is the sum of two lookups. The
// largest row start is 44 and the largest slot 21, which both fit in a byte.
struct ChoiceCells {
  std::array<std::uint8_t, 256> mark{};    // the first cell of a mark's row
  std::array<std::uint8_t, 256> letter{};  // the slot of a letter
  ChoiceCells() {
    for (int b = 0; b < 256; ++b) {
      mark[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>((b == ' '   ? blank_mark
                                                                     : b == '+' ? plus_mark
                                                                                : other_mark) *
                                                                    kSlots);
      letter[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(letter_slot(static_cast<char>(b)));
    }
  }
};

// Adds one question's cells (kCells per group, groups kCells * questions
// apart) to its tally. A blank mark with a blank letter is a question that
// was not presented.
void add_cells(Tally& t, const std::uint32_t* cells, std::size_t group_stride) {
  for (int g = 0; g < 3; ++g) {
    const std::uint32_t* c = cells + static_cast<std::size_t>(g) * group_stride;
    for (int m = 0; m < mark_cells; ++m) {
      for (int slot = 0; slot < kSlots; ++slot) {
        const int n = static_cast<int>(c[m * kSlots + slot]);
        // Only the cell with both blank is left out; a blank letter under another mark is a
        // presented question without an answer.
        if (n == 0 || (m == blank_mark && slot == kNoneSlot)) continue;
        t.presented += n;
        t.letters[static_cast<std::size_t>(slot)] += n;
        t.group_seen[g] += n;
        if (m == plus_mark) {
          t.right += n;
          t.group_right[g] += n;
        }
      }
    }
  }
}

// The map has no fixed order, so the tie-break by text is what makes the report the same on each
// run. Only the texts kept are sorted fully and converted to UTF-8.
std::vector<TextCount> most_common(const std::unordered_map<std::string_view, int>& texts) {
  std::vector<std::pair<std::string_view, int>> all(texts.begin(), texts.end());
  // Most common first; equal counts in the order of their texts.
  auto order = [](const auto& x, const auto& y) {
    return x.second != y.second ? x.second > y.second : x.first < y.first;
  };
  const std::size_t keep = std::min(kCommonTexts, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(keep), all.end(), order);
  std::vector<TextCount> out;
  for (std::size_t i = 0; i < keep; ++i) out.push_back({cp437_text(all[i].first), all[i].second});
  return out;
}

}  // namespace

std::string spread_summary(const AttemptSpread& s, const char* minus) {
  std::string out = std::to_string(s.attempts) + (s.attempts == 1 ? " attempt" : " attempts");
  if (s.attempts > 0) {
    out += ": mean " + fixed(s.mean, 1) + " %, median " + fixed(s.median, 1) + " %";
    // A single attempt has no deviation, so its line ends after the median.
    if (s.deviation) out += ", standard deviation " + fixed(*s.deviation, 1) + " (sample, n " + minus + " 1)";
  }
  return out;
}

const char* kind_name(ItemKind k) {
  switch (k) {
    case ItemKind::survey: return "survey";
    case ItemKind::choice: return "choice";
    case ItemKind::typed: return "typed";
    case ItemKind::matching: return "matching";
  }
  return "";
}

bool is_graded(const QuestionAnalysis& q) { return q.kind != ItemKind::survey; }

const char* common_texts_heading(const QuestionAnalysis& q) {
  return !is_graded(q)                  ? "most common answers"
         : q.kind == ItemKind::matching ? "most common wrong matchings (letters of the answers as written)"
                                        : "most common wrong answers";
}

// For a matching question the field right counts only attempts with all pairs right, so the pairs
// are used to give credit for partly right answers. Use it with right_whole, which counts in the
// same unit.
int right_count(const QuestionAnalysis& q) { return q.kind == ItemKind::matching ? q.pairs_right : q.right; }

int right_whole(const QuestionAnalysis& q) {
  // Ten attempts at a question with four pairs are counted of 40.
  return q.kind == ItemKind::matching ? q.presented * static_cast<int>(q.pairs.size()) : q.presented;
}

double percent_of(int part, int whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; }

ItemAnalysis analyse_items(const quiz::QuizModel& quiz, const quiz::ScoreFileView& scores) {
  ItemAnalysis result;
  const std::size_t fields = scores.field_count();
  // The sizes are unsigned, so the test keeps a file with too few fields from wrapping to a huge
  // count.
  const std::size_t count = fields > quiz::kScoreFixedFields ? fields - quiz::kScoreFixedFields : 0;
  const std::size_t records = scores.record_count();

  // Keeps one entry per record, -1 included, because groups_of answers by record number; the
  // spread gets only the readable ones.
  std::vector<int> percents(records);
  std::vector<int> readable;
  for (std::size_t r = 0; r < records; ++r) {
    percents[r] = percent_of_field(scores.field(scores.record(r), 1));
    if (percents[r] >= 0) readable.push_back(percents[r]);
  }
  result.spread = spread_of(std::move(readable));
  const std::vector<Group> groups = groups_of(percents);

  std::vector<Tally> tallies(count);
  result.questions.resize(count);
  for (std::size_t q = 0; q < count; ++q) {
    Tally& t = tallies[q];
    QuestionAnalysis& a = result.questions[q];
    a.question = static_cast<int>(q) + 1;
    const std::size_t f = quiz::kScoreFixedFields + q;
    t.start = scores.field_starts[f];
    // The width comes from the start of the next field, so field_starts needs an entry after the
    // last field too.
    t.width = scores.field_starts[f + 1] - t.start;
    t.typed_field = scores.header.widths[f] != quiz::kChoiceAnswerWidth;
    // A field without a question in the quiz is still tallied, by its width alone, but has no
    // text, key or pairs.
    const quiz::QuestionRecord* record = q < quiz.questions.size() ? &quiz.questions[q] : nullptr;
    const char code = record != nullptr ? record->answer_code : ' ';
    if (code == 'Z')
      t.kind = ItemKind::survey;
    else if (!t.typed_field)
      t.kind = ItemKind::choice;
    else
      t.kind = record != nullptr && record->is_matching() ? ItemKind::matching : ItemKind::typed;
    a.kind = t.kind;
    if (record == nullptr) continue;

    const text::QuestionParts parts = text::split_question_parts(record->text);
    a.text = cp437_text(trim_blanks_view(parts.question));
    const std::vector<text::WrittenAnswer> written = text::written_answers(parts.list, parts.delimiter);
    if (!t.typed_field) {
      if (t.kind == ItemKind::choice && code >= 'A' && code <= 'T') a.key = std::string(1, code);
    } else if (t.kind == ItemKind::matching) {
      // The smallest of the three limits keeps k inside both the written answers and pairs_right.
      t.pair_count =
          std::min<int>(record->matching_items(), std::min<int>(static_cast<int>(written.size()), kLetters));
      for (int k = 0; k < t.pair_count; ++k) {
        const auto& w = written[static_cast<std::size_t>(k)];
        a.pairs.push_back({cp437_text(w.description), cp437_text(trim_blanks_view(w.text)), 0});
      }
    } else if (parts.fill_in_position != 0) {
      const QuestionFacts facts =
          question_facts(record->text, code >= 'A' && code <= 'T' ? code : 'A', record->shuffle_limit);
      for (int k = 1; k <= facts.formatted.answer_line_count; ++k) {
        const std::string& line = facts.formatted.answer_lines[static_cast<std::size_t>(k)];
        // A line reading EXACT in any case is not listed as an accepted answer.
        if (!line.empty() && platform::upper_case(line) != "EXACT") a.accepted.push_back(cp437_text(line));
      }
    }
    // Answers the text offers are listed even when nobody picked them.
    for (int k = 0; k < std::min<int>(static_cast<int>(written.size()), kLetters); ++k)
      if (!t.typed_field)
        a.picks.push_back({std::string(1, static_cast<char>('A' + k)),
                           cp437_text(trim_blanks_view(written[static_cast<std::size_t>(k)].text)), 0,
                           false});
  }

  // One pass over the records, question by question within each.
  std::vector<std::size_t> choice_starts;
  // These pointers stay valid because tallies got its full size above and does not grow
  // afterwards.
  std::vector<Tally*> choice_tallies;
  std::vector<Tally*> typed_tallies;
  for (Tally& t : tallies) {
    if (t.typed_field) {
      typed_tallies.push_back(&t);
    } else {
      choice_starts.push_back(t.start);
      choice_tallies.push_back(&t);
    }
  }
  const std::size_t choices = choice_starts.size();
  // Each group has a block of kCells counters per choice question: with 5 such questions the
  // stride is 330 and the whole table 990.
  const std::size_t group_stride = choices * kCells;
  std::vector<std::uint32_t> cells(3 * group_stride);
  static const ChoiceCells kTables;
  // Unsigned bytes, so that codes from 128 up index the lookup tables instead of turning negative.
  const auto* bytes = reinterpret_cast<const unsigned char*>(scores.records.data());
  const auto length = static_cast<std::size_t>(scores.header.record_length);
  for (std::size_t r = 0; r < records; ++r) {
    const unsigned char* record = bytes + r * length;
    const Group group = groups[r];
    std::uint32_t* c = cells.data() + static_cast<std::size_t>(group) * group_stride;
    for (std::size_t i = 0; i < choices; ++i, c += kCells) {
      const unsigned char* field = record + choice_starts[i];
      // A field "+C" adds one to cell 22 + 2 = 24 of its question.
      ++c[kTables.mark[field[0]] + kTables.letter[field[1]]];
    }
    for (Tally* t : typed_tallies)
      count_typed_field(*t, std::string_view(reinterpret_cast<const char*>(record) + t->start, t->width),
                        group);
  }
  for (std::size_t i = 0; i < choices; ++i)
    add_cells(*choice_tallies[i], cells.data() + i * kCells, group_stride);

  for (std::size_t q = 0; q < count; ++q) {
    Tally& t = tallies[q];
    QuestionAnalysis& a = result.questions[q];
    a.presented = t.presented;
    a.right = t.right;
    if (!t.typed_field) {
      // The picks listed so far are the text's answers; recorded letters
      // beyond them follow, then the other bytes, then no answer.
      for (int k = static_cast<int>(a.picks.size()); k < kLetters; ++k)
        if (t.letters[static_cast<std::size_t>(k)] > 0)
          a.picks.push_back({std::string(1, static_cast<char>('A' + k)), "", 0, false});
      for (auto& p : a.picks) {
        // Picks hold only single letters from A to T here. The "?" and "" rows must be added after
        // this loop, since their first character gives no valid slot.
        p.count = t.letters[static_cast<std::size_t>(p.answer[0] - 'A')];
        p.key = a.kind == ItemKind::choice && p.answer == a.key;
      }
      if (t.letters[kOtherSlot] > 0) a.picks.push_back({"?", "", t.letters[kOtherSlot], false});
      // Added even when the count is 0, so the list of picks always ends with the row for no
      // answer.
      a.picks.push_back({"", "", t.letters[kNoneSlot], false});
    } else {
      a.common_texts = most_common(t.texts);
    }
    for (std::size_t k = 0; k < a.pairs.size(); ++k) {
      a.pairs[k].right = t.pairs_right[k];
      a.pairs_right += t.pairs_right[k];
    }
    const int upper = static_cast<int>(Group::upper);
    const int lower = static_cast<int>(Group::lower);
    // Both groups must have seen the question, or a share would divide by zero. With 3 of 4 right
    // in the upper group and 1 of 4 in the lower, the result is 0.75 - 0.25 = 0.5; it is negative
    // when the lower group did better.
    if (a.kind != ItemKind::survey && t.group_seen[upper] > 0 && t.group_seen[lower] > 0) {
      a.discrimination = static_cast<double>(t.group_right[upper]) / t.group_seen[upper] -
                         static_cast<double>(t.group_right[lower]) / t.group_seen[lower];
    }
  }
  return result;
}

}  // namespace velmar::tools

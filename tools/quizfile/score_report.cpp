#include "quizfile/score_report.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>

#include "platform/codepage/ascii.h"
#include "quizfile/out_buffer.h"
#include "quizfile/report_text.h"

namespace velmar::tools {

namespace {

using platform::trim_blanks_view;

// The fixed fields of one record, each trimmed (code page 437, views into
// the file).
struct Fixed {
  std::string_view name, percent, points, score, date, time, access;
};

Fixed fixed_fields(const quiz::ScoreFileView& scores, std::string_view record) {
  auto field = [&](std::size_t i) {
    return i < scores.field_count() ? trim_blanks_view(scores.field(record, i)) : std::string_view();
  };
  return {field(0), field(1), field(2), field(3), field(4), field(5), field(6)};
}

// An answer field: blank when the question was not presented; else its mark
// (a blank for a survey question) and the answer after it.
struct AnswerField {
  bool presented = false;
  char mark = ' ';
  std::string_view answer;
};

AnswerField answer_field(const char* field, std::size_t width) {
  AnswerField a;
  a.mark = field[0];
  if (width == quiz::kChoiceAnswerWidth) {
    // The common case: one letter or a blank.
    if (field[1] != ' ') a.answer = std::string_view(field + 1, 1);
  } else {
    // Trimmed by hand: most typed answers are short and end in blanks.
    const char* begin = field + 1;
    const char* end = field + width;
    while (end != begin && end[-1] == ' ') --end;
    while (begin != end && *begin == ' ') ++begin;
    a.answer = std::string_view(begin, static_cast<std::size_t>(end - begin));
  }
  a.presented = a.mark != ' ' || !a.answer.empty();
  return a;
}

// The layout of the answer fields, read once, with each question's number
// as the table puts it before an answer, two blanks before and one after
// ("  12 "; a quiz has at most 350 questions, so eight bytes hold it).
struct Column {
  std::uint32_t start = 0;
  std::uint32_t width = 0;
  char number[8] = {};
  std::uint8_t number_length = 0;
};

struct Columns {
  std::vector<Column> answers;
  std::size_t record_length = 0;  // the sum of all widths
};

Columns answer_columns(const quiz::ScoreFileView& scores) {
  Columns c;
  for (std::size_t f = quiz::kScoreFixedFields; f < scores.field_count(); ++f) {
    Column column;
    column.start = scores.field_starts[f];
    column.width = scores.field_starts[f + 1] - scores.field_starts[f];
    const std::string number = "  " + std::to_string(f - quiz::kScoreFixedFields + 1) + " ";
    column.number_length = static_cast<std::uint8_t>(std::min(sizeof column.number, number.size()));
    std::memcpy(column.number, number.data(), column.number_length);
    c.answers.push_back(column);
  }
  c.record_length = scores.field_starts.empty() ? 0 : scores.field_starts.back();
  return c;
}

// Choice fields (a mark and a letter) make up most of a score file. Those
// whose mark is "+", "-" or a blank and whose letter is a capital or a
// blank need no escaping or conversion: each is one of 3 x 27 pieces of
// output made once, and a record's fields are copied piece by piece.
struct Piece {
  std::uint32_t bytes = 0;  // copied whole; the first `length` of them, in memory order, count
  std::uint8_t length = 0;
};
constexpr std::uint8_t kNotPlain = 0xFF;  // a byte that needs the slow way

class ChoicePieces {
 public:
  // make(mark, letter) gives a field's output; blanks stand for none.
  template <typename Make>
  explicit ChoicePieces(Make make) {
    mark_.fill(kOtherClass);
    letter_.fill(kOtherLetter);
    mark_[' '] = 0;
    mark_['+'] = kLetterClasses;
    mark_['-'] = 2 * kLetterClasses;
    letter_[' '] = 0;
    for (int c = 'A'; c <= 'Z'; ++c)
      letter_[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 1);
    for (Piece& piece : pieces_) piece.length = kNotPlain;
    for (char m : {' ', '+', '-'}) {
      for (int l = ' '; l <= 'Z'; l = l == ' ' ? 'A' : l + 1) {
        const std::string out = make(m, static_cast<char>(l));
        Piece& piece = pieces_[index(m, static_cast<char>(l))];
        if (out.size() > sizeof piece.bytes) continue;  // stays kNotPlain
        piece.length = static_cast<std::uint8_t>(out.size());
        char bytes[sizeof piece.bytes] = {};
        std::copy(out.begin(), out.end(), bytes);
        std::memcpy(&piece.bytes, bytes, sizeof bytes);
      }
    }
  }
  const Piece& of(const char* field) const { return pieces_[index_of(field)]; }
  std::size_t index_of(const char* field) const { return index(field[0], field[1]); }
  const Piece& piece(std::size_t index) const { return pieces_[index]; }
  static constexpr std::size_t kIndexes = std::size_t{4} * 32;

 private:
  // Marks: blank, "+", "-", other; letters: blank, A-Z, other. A mark's
  // class is stored as its first index.
  static constexpr std::uint8_t kLetterClasses = 32;
  static constexpr std::uint8_t kOtherClass = 3 * kLetterClasses;
  static constexpr std::uint8_t kOtherLetter = 27;
  std::size_t index(char mark, char letter) const {
    return std::size_t{mark_[static_cast<unsigned char>(mark)]} + letter_[static_cast<unsigned char>(letter)];
  }
  std::array<std::uint8_t, 256> mark_;
  std::array<std::uint8_t, 256> letter_;
  std::array<Piece, kIndexes> pieces_;
};

bool is_json_number(std::string_view s) {
  std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// An empty view may have no data at all, which memcpy must not be given.
char* put(char* p, std::string_view s) { return std::copy_n(s.data(), s.size(), p); }

char* put_json_number(char* p, std::string_view s) { return put(p, is_json_number(s) ? s : "null"); }

// A score-file text (code page 437) as a CSV field or a JSON string: most
// are printable ASCII, the same in UTF-8, and need no conversion. Room: 6
// bytes for each byte of the text, and 3 more.
char* put_csv_text(char* p, std::string_view cp437, bool typed = false) {
  // Copied in one pass while looking for what needs quoting or converting;
  // only then made again the careful way.
  const bool formula =
      typed && !cp437.empty() && (cp437[0] == '=' || cp437[0] == '+' || cp437[0] == '-' || cp437[0] == '@');
  bool plain = !formula && (cp437.empty() || (cp437.front() != ' ' && cp437.back() != ' '));
  char* q = p;
  for (char c : cp437) {
    *q++ = c;
    plain &= c >= 0x20 && c < 0x7F && c != ',' && c != '"';
  }
  if (plain) return q;
  if (is_printable_ascii(cp437)) return put_csv_field(p, cp437, typed);
  char utf8[3 * 256];
  const char* end = put_cp437(utf8, cp437.substr(0, 256));
  return put_csv_field(p, std::string_view(utf8, static_cast<std::size_t>(end - utf8)), typed);
}

// Room: 18 bytes for each byte of the text, and 2 more.
char* put_json_text(char* p, std::string_view cp437) {
  if (is_printable_ascii(cp437)) return put_json_string(p, cp437);
  char utf8[3 * 256];
  const char* end = put_cp437(utf8, cp437.substr(0, 256));
  return put_json_string(p, std::string_view(utf8, static_cast<std::size_t>(end - utf8)));
}

// The text left- or right-justified in `width` characters (code page 437:
// one byte, one character). Room: width + 3 bytes for each byte of the text.
char* put_padded(char* p, std::string_view cp437, std::size_t width, bool right) {
  const std::size_t fill = cp437.size() < width ? width - cp437.size() : 0;
  if (right) p = std::fill_n(p, fill, ' ');
  p = put_cp437(p, cp437);
  if (!right) p = std::fill_n(p, fill, ' ');
  return p;
}

// The fixed fields have the widths the quiz program writes (20, 3, 3, 3, 5,
// 5, 9).
bool standard_fixed_fields(const quiz::ScoreFileView& scores) {
  if (scores.field_count() < quiz::kScoreFixedFields) return false;
  for (std::size_t f = 0; f < quiz::kScoreFixedFields; ++f)
    if (scores.header.widths[f] != quiz::kScoreFixedWidths[f]) return false;
  return true;
}

bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The fixed fields of a record as CSV when none needs quoting or an
// apostrophe (printable ASCII without "," or a quote, a name and an access
// number that a spreadsheet would not take for a formula): each trimmed, as
// it stands. false, and nothing written, for any other record.
bool copy_csv_fixed(char*& p, std::string_view record) {
  const std::string_view fixed = record.substr(0, 48);
  for (char c : fixed)
    if (c < 0x20 || c >= 0x7F || c == ',' || c == '"') return false;
  const auto formula = [](std::string_view v) {
    return !v.empty() && (v[0] == '=' || v[0] == '+' || v[0] == '-' || v[0] == '@');
  };
  const std::string_view name = trim_blanks_view(fixed.substr(0, 20));
  const std::string_view access = trim_blanks_view(fixed.substr(39, 9));
  if (formula(name) || formula(access)) return false;
  char* q = put(p, name);
  for (const auto& [at, n] : {std::pair{20, 3}, {23, 3}, {26, 3}, {29, 5}, {34, 5}}) {
    *q++ = ',';
    q = put(q, trim_blanks_view(fixed.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n))));
  }
  *q++ = ',';
  p = put(q, access);
  return true;
}

void write_csv(const quiz::ScoreFileView& scores, OutBuffer& out) {
  const Columns columns = answer_columns(scores);
  const std::size_t questions = columns.answers.size();
  std::string head = "name,percent,points,score,date,time,access_number";
  for (std::size_t q = 1; q <= questions; ++q)
    head += ",q" + std::to_string(q) + "_mark,q" + std::to_string(q) + "_answer";
  out.put(head + "\r\n");
  // ",mark,letter", either left out when blank.
  static const ChoicePieces pieces([](char m, char l) {
    return std::string(",") + (m == ' ' ? "" : std::string(1, m)) + "," + (l == ' ' ? "" : std::string(1, l));
  });
  // Each field at most 6 bytes a byte, 3 more for quotes and apostrophe,
  // and the separators.
  const std::size_t most = 6 * columns.record_length + 8 * (questions + 7) + 2;
  const bool standard = standard_fixed_fields(scores);
  for (std::size_t r = 0; r < scores.record_count(); ++r) {
    const std::string_view record = scores.record(r);
    char* p = out.room(most);
    if (!standard || !copy_csv_fixed(p, record)) {
      const Fixed f = fixed_fields(scores, record);
      p = put_csv_text(p, f.name, true);
      for (std::string_view v : {f.percent, f.points, f.score, f.date, f.time}) {
        *p++ = ',';
        p = put_csv_text(p, v);
      }
      *p++ = ',';
      p = put_csv_text(p, f.access, true);
    }
    for (const Column& column : columns.answers) {
      const char* field = record.data() + column.start;
      if (column.width == quiz::kChoiceAnswerWidth) {
        const Piece& piece = pieces.of(field);
        // In locals: the copy below could otherwise be taken to change them.
        const std::uint32_t bytes = piece.bytes;
        const int length = piece.length;
        if (length != kNotPlain) {
          std::memcpy(p, &bytes, sizeof bytes);
          p += length;
          continue;
        }
      }
      const AnswerField a = answer_field(field, column.width);
      *p++ = ',';
      if (a.presented && (a.mark == '+' || a.mark == '-'))
        *p++ = a.mark;
      else if (a.presented && a.mark != ' ')
        p = put_csv_text(p, std::string_view(&a.mark, 1));
      *p++ = ',';
      if (a.presented && !a.answer.empty()) p = put_csv_text(p, a.answer, true);
    }
    *p++ = '\r';
    *p++ = '\n';
    out.done(p);
  }
}

// JSON output pieces of at most 32 bytes, copied whole (the output has room
// past its end) and then counted by their length.
struct Fragment {
  std::array<char, 32> bytes{};
  std::uint8_t length = 0;
};

Fragment fragment(std::string_view s) {
  Fragment f;
  std::copy_n(s.data(), std::min(s.size(), f.bytes.size()), f.bytes.begin());
  f.length = static_cast<std::uint8_t>(s.size());
  return f;
}

char* put(char* p, const Fragment& f) {
  std::memcpy(p, f.bytes.data(), f.bytes.size());
  return p + f.length;
}

void write_json(const quiz::ScoreFileView& scores, OutBuffer& out) {
  const Columns columns = answer_columns(scores);
  const std::size_t questions = columns.answers.size();
  // Each question's opening and its "null", with the comma before them,
  // made once; and the rest of each plain choice field's object.
  std::vector<Fragment> openings;
  std::vector<Fragment> nulls;
  for (std::size_t q = 1; q <= questions; ++q) {
    const std::string comma = q > 1 ? ", " : "";
    openings.push_back(fragment(comma + "{\"question\": " + std::to_string(q) + ", \"mark\": \""));
    nulls.push_back(fragment(comma + "null"));
  }
  // The plain choice fields (ChoicePieces' classes: a mark "+", "-" or
  // blank, a capital or a blank) each end their object in a piece of their
  // own; the others go the slow way.
  const ChoicePieces choices([](char mark, char letter) { return std::string{mark, letter}; });
  std::vector<Fragment> endings(ChoicePieces::kIndexes);
  for (char m : {' ', '+', '-'}) {
    for (int l = ' '; l <= 'Z'; l = l == ' ' ? 'A' : l + 1) {
      const std::array<char, 2> field{m, static_cast<char>(l)};
      std::string ending;
      if (m != ' ') ending += m;
      ending += "\", \"answer\": \"";
      if (l != ' ') ending += static_cast<char>(l);
      ending += "\"}";
      endings[choices.index_of(field.data())] = fragment(ending);
    }
  }
  const std::size_t blank = choices.index_of("  ");
  const std::size_t most = 18 * columns.record_length + 64 * (questions + 7) + 256;
  out.put("[");
  for (std::size_t r = 0; r < scores.record_count(); ++r) {
    const std::string_view record = scores.record(r);
    const Fixed f = fixed_fields(scores, record);
    char* p = out.room(most);
    p = put(p, r ? ",\n {\"name\": " : "\n {\"name\": ");
    p = put_json_text(p, f.name);
    p = put(p, ", \"percent\": ");
    p = put_json_number(p, f.percent);
    p = put(p, ", \"points\": ");
    p = put_json_number(p, f.points);
    p = put(p, ", \"score\": ");
    p = put_json_number(p, f.score);
    p = put(p, ", \"date\": ");
    p = put_json_text(p, f.date);
    p = put(p, ", \"time\": ");
    p = put_json_text(p, f.time);
    p = put(p, ", \"access_number\": ");
    p = f.access.empty() ? put(p, "null") : put_json_text(p, f.access);
    p = put(p, ", \"answers\": [");
    for (std::size_t q = 0; q < questions; ++q) {
      const char* field = record.data() + columns.answers[q].start;
      if (columns.answers[q].width == quiz::kChoiceAnswerWidth) {
        const std::size_t index = choices.index_of(field);
        if (index == blank) {
          p = put(p, nulls[q]);
          continue;
        }
        if (choices.piece(index).length != kNotPlain) {
          p = put(p, openings[q]);
          p = put(p, endings[index]);
          continue;
        }
      }
      const AnswerField a = answer_field(field, columns.answers[q].width);
      if (!a.presented) {
        p = put(p, nulls[q]);
        continue;
      }
      p = put(p, openings[q]);
      p -= 1;  // the opening ends in the quote a mark's string starts with
      p = put_json_text(p, a.mark == ' ' ? std::string_view() : std::string_view(&a.mark, 1));
      p = put(p, ", \"answer\": ");
      p = put_json_text(p, a.answer);
      *p++ = '}';
    }
    p = put(p, "]}");
    out.done(p);
  }
  out.put(scores.record_count() == 0 ? "]\n" : "\n]\n");
}

// The answer lines of the table: lines of at most 78 characters, each begun
// with four blanks. `room` holds the columns left on the current line, below
// 0 before the first; a line starts with two blanks, and each answer brings
// two more with its number.
constexpr int kAnswerLine = 78;

char* make_room(char* p, int item, int& room) {
  if (item > room) {
    if (room >= 0) *p++ = '\n';
    p = put(p, "  ");
    room = kAnswerLine - 2;
  }
  room -= item;
  return p;
}

// An answer that is not a plain choice field: a typed answer, or bytes that
// need converting.
char* put_other_answer(char* p, const char* field, const Column& column, int& room) {
  const AnswerField a = answer_field(field, column.width);
  if (!a.presented) return p;
  const bool survey = a.mark == ' ';
  p = make_room(p, column.number_length + (survey ? 2 : 1) + static_cast<int>(a.answer.size()), room);
  std::memcpy(p, column.number, sizeof column.number);
  p += column.number_length;
  if (survey) {
    *p++ = '(';
    p = put_cp437(p, a.answer);
    *p++ = ')';
  } else {
    p = put_cp437(p, std::string_view(&a.mark, 1));
    p = put_cp437(p, a.answer);
  }
  return p;
}

// Each question's answers as the table writes them, whole: the blanks, the
// number and the piece ("  12 +A"), for every mark and letter of a choice
// field. A typed question's items, and one of more than eight bytes, go the
// slow way.
struct TableItem {
  std::uint64_t bytes = 0;  // the first `length` of them, in memory order
  std::uint8_t length = 0;  // 0: not presented; kNotPlain: the slow way
};

std::vector<TableItem> table_items(const std::vector<Column>& columns, const ChoicePieces& pieces) {
  std::vector<TableItem> items(columns.size() * ChoicePieces::kIndexes);
  for (std::size_t q = 0; q < columns.size(); ++q) {
    const Column& column = columns[q];
    for (std::size_t i = 0; i < ChoicePieces::kIndexes; ++i) {
      const Piece& piece = pieces.piece(i);
      TableItem& item = items[q * ChoicePieces::kIndexes + i];
      const std::size_t length = std::size_t{column.number_length} + piece.length;
      if (column.width != quiz::kChoiceAnswerWidth || piece.length == kNotPlain ||
          length > sizeof item.bytes) {
        item.length = kNotPlain;
      } else if (piece.length > 0) {
        char bytes[sizeof item.bytes] = {};
        std::memcpy(bytes, column.number, column.number_length);
        std::memcpy(bytes + column.number_length, &piece.bytes, piece.length);
        std::memcpy(&item.bytes, bytes, sizeof bytes);
        item.length = static_cast<std::uint8_t>(length);
      }
    }
  }
  return items;
}

// The answers of the questions presented: number, mark and answer, a survey
// answer in parentheses. Most of the table's work: a choice field is one
// look-up, one comparison and one copy (a question not presented copies
// nothing: its item is empty).
char* put_answer_lines(char* p, const char* record, const std::vector<Column>& columns,
                       const ChoicePieces& pieces, const TableItem* items) {
  int room = 0;
  bool started = false;
  for (const Column& column : columns) {
    const char* field = record + column.start;
    const TableItem& item = items[pieces.index_of(field)];
    items += ChoicePieces::kIndexes;
    // In locals: the copy below could otherwise be taken to change them.
    const std::uint64_t bytes = item.bytes;
    const int length = item.length;
    if (length > room) {  // always for kNotPlain: no line is that long
      if (length == kNotPlain) {
        if (!started) room = -1;
        p = put_other_answer(p, field, column, room);
        started = room >= 0;
        continue;
      }
      if (started) *p++ = '\n';
      started = true;
      p = put(p, "  ");
      room = kAnswerLine - 2;
    }
    room -= length;
    std::memcpy(p, &bytes, sizeof bytes);
    p += length;
  }
  if (started) *p++ = '\n';
  return p;
}

// The row of a record whose fixed fields are printable ASCII and justified
// as the row shows them (as the quiz program writes them): the fields copied
// as they stand, the score two columns wider, the access number trimmed.
// false, and nothing written, for any other record.
bool copy_table_row(char*& p, std::string_view record) {
  const std::string_view fixed = record.substr(0, 48);
  if (!is_printable_ascii(fixed)) return false;
  const auto left = [&](std::size_t at, std::size_t n) {
    return fixed[at] != ' ' || all_blank(fixed.substr(at, n));
  };
  const auto right = [&](std::size_t at, std::size_t n) {
    return fixed[at + n - 1] != ' ' || all_blank(fixed.substr(at, n));
  };
  // name 0-19, percent 20-22, points 23-25, score 26-28, date 29-33, time
  // 34-38, access number 39-47.
  if (!left(0, 20) || !right(20, 3) || !right(23, 3) || !right(26, 3) || !left(29, 5) || !left(34, 5))
    return false;
  char* q = p;
  std::memcpy(q, fixed.data(), 20);
  std::fill_n(q + 20, 2, ' ');
  std::memcpy(q + 22, fixed.data() + 20, 3);
  std::fill_n(q + 25, 2, ' ');
  std::memcpy(q + 27, fixed.data() + 23, 3);
  std::fill_n(q + 30, 4, ' ');
  std::memcpy(q + 34, fixed.data() + 26, 3);
  std::fill_n(q + 37, 2, ' ');
  std::memcpy(q + 39, fixed.data() + 29, 5);
  std::fill_n(q + 44, 2, ' ');
  std::memcpy(q + 46, fixed.data() + 34, 5);
  std::fill_n(q + 51, 2, ' ');
  q += 53;
  q = put(q, trim_blanks_view(fixed.substr(39, 9)));
  while (q != p && q[-1] == ' ') --q;
  *q++ = '\n';
  p = q;
  return true;
}

void write_table(const quiz::ScoreFileView& scores, OutBuffer& out) {
  const Columns columns = answer_columns(scores);
  const std::size_t questions = columns.answers.size();
  // The fixed fields padded, and for each answer its number, mark,
  // parentheses, separator and a line break with its indent.
  const std::size_t most = 3 * columns.record_length + 64 + 16 * questions;
  // The score file keeps the month and the day of an attempt, no year: the
  // column says so.
  out.put("NAME                  PCT  PTS  SCORE  MM-DD  TIME   ACCESS\n");
  // "(A)" for a survey answer, else the mark and the letter; nothing for a
  // question not presented.
  static const ChoicePieces pieces([](char m, char l) {
    if (m == ' ') return l == ' ' ? std::string() : "(" + std::string(1, l) + ")";
    return std::string(1, m) + (l == ' ' ? "" : std::string(1, l));
  });
  const std::vector<TableItem> items = table_items(columns.answers, pieces);
  const bool standard = standard_fixed_fields(scores);
  for (std::size_t r = 0; r < scores.record_count(); ++r) {
    const std::string_view record = scores.record(r);
    char* const row = out.room(most);
    char* p = row;
    if (standard && copy_table_row(p, record)) {
      p = put_answer_lines(p, record.data(), columns.answers, pieces, items.data());
      out.done(p);
      continue;
    }
    const Fixed f = fixed_fields(scores, record);
    p = put_padded(row, f.name, 20, false);
    p = put(p, "  ");
    p = put_padded(p, f.percent, 3, true);
    p = put(p, "  ");
    p = put_padded(p, f.points, 3, true);
    p = put(p, "  ");
    p = put_padded(p, f.score, 5, true);
    p = put(p, "  ");
    p = put_padded(p, f.date, 5, false);
    p = put(p, "  ");
    p = put_padded(p, f.time, 5, false);
    p = put(p, "  ");
    p = put_cp437(p, f.access);
    while (p != row && p[-1] == ' ') --p;
    *p++ = '\n';
    // The answers of the questions presented: number, mark and answer, a
    // survey answer in parentheses; lines of at most 78 characters.
    p = put_answer_lines(p, record.data(), columns.answers, pieces, items.data());
    out.done(p);
  }
  out.put(std::to_string(scores.record_count()) +
          (scores.record_count() == 1 ? " attempt\n" : " attempts\n"));
}

}  // namespace

void write_score_report(const quiz::ScoreFileView& scores, ScoreFormat format, std::ostream& stream) {
  OutBuffer out(stream);
  switch (format) {
    case ScoreFormat::csv: return write_csv(scores, out);
    case ScoreFormat::json: return write_json(scores, out);
    case ScoreFormat::table: return write_table(scores, out);
  }
}

std::string score_report(const quiz::ScoreFileView& scores, ScoreFormat format) {
  std::ostringstream out;
  write_score_report(scores, format, out);
  return out.str();
}

}  // namespace velmar::tools

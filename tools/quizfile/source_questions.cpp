/*
 * Turns the [[question]] tables into question records in two passes. The first reads each table,
 * checks the key against what question_facts finds in the text, and stores the record; the second
 * fills matching_flag, because the first record's default depends on whether any question is a
 * matching one. Records are found again by table index, so model.questions must be empty on entry.
 */
#include "quizfile/source_reader.h"

#include <optional>
#include <set>

#include "platform/codepage/ascii.h"
#include "quiz_files/question_records.h"
#include "quiz_files/quiz_layout.h"
#include "quiz_files/scramble.h"
#include "quizfile/question_facts.h"

// The [[question]] tables.

namespace velmar::tools::source_reading {

using platform::upper_case;

void Reader::read_questions(const toml::table& root, quiz::QuizModel& model) {
  auto list = tables(root, "question");
  if (list.empty()) fail(static_cast<int>(root.source().begin.line), "the quiz has no [[question]]");
  if (list.size() > quiz::kMaxQuestions) {
    fail(*list[quiz::kMaxQuestions], "a quiz holds at most 350 questions");
  }
  bool any_matching = false;
  std::vector<std::optional<std::int64_t>> byte6(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string what = "question " + std::to_string(i + 1);
    Fields f(*this, *list[i], what);
    quiz::QuestionRecord q;
    const toml::node& text_node = required(f, "text");
    q.text = markup_text(text_node, "text");
    // Measured after conversion, joining and trimming, so the limit applies to code page bytes as
    // stored, not to source characters.
    if (q.text.size() > 880) {
      fail(text_node, what + " has " + std::to_string(q.text.size()) + " characters; at most 880 fit");
    }

    // A string is stored as its own character, a number as an offset from '@': "5" stores '5',
    // while 5 stores 'E' and 20 stores 'T'.
    if (const toml::node* s = f.get("shuffle")) {
      if (s->is_string()) {
        std::string letter = code_page_text(*s, "shuffle");
        if (letter.size() != 1) fail(*s, "shuffle must be a number from 0 to 20 or one character");
        q.shuffle_limit = static_cast<std::uint8_t>(letter[0]);
      } else {
        q.shuffle_limit = static_cast<std::uint8_t>('@' + integer(*s, "shuffle", 0, 20));
      }
    } else {
      q.shuffle_limit = 'T';  // every answer may move
    }

    const toml::node* key_node = f.get("key");
    char key = 0;
    if (key_node != nullptr) {
      std::string k = upper_case(raw_string(*key_node, "key"));
      if (k.size() != 1 || !((k[0] >= 'A' && k[0] <= 'T') || k[0] == 'Z')) {
        fail(*key_node, what + ": key must be one letter from A to T, or Z for a survey question");
      }
      key = k[0];
    }
    // The key may still be unset here; 'A' stands in so that the facts can tell whether this is a
    // matching question, the one kind that may omit it.
    QuestionFacts facts = question_facts(q.text, key != 0 ? key : 'A', q.shuffle_limit);
    if (key == 0) {
      // A matching question is graded by its pairs; its key only has to be proper.
      if (!facts.matching) fail(f.line(), what + " needs the key (the letter of the correct answer, or Z)");
      key = 'A';
    }
    if (key != 'Z' && !facts.matching) {
      // C is position 3, so it needs at least three answers in the text.
      int position = key - 'A' + 1;
      if (facts.answer_count == 0) {
        fail(key_node ? *key_node : *list[i], what + ": key " + std::string(1, key) +
                                                  " names no answer; the text has no answer list (A) ...)");
      }
      if (position > facts.answer_count) {
        fail(*key_node, what + ": key " + std::string(1, key) + " names no answer; the text has " +
                            std::to_string(facts.answer_count) + " answer" +
                            (facts.answer_count == 1 ? "" : "s"));
      }
    }
    q.answer_code = key;
    q.code_field = quiz::scramble_answer_code(key, options_.keys);

    int matching = derived_matching_count(facts);
    // The derived count is only the default; a matching key in the table replaces it.
    if (auto given = optional_integer(f, "matching", 0, 255)) matching = static_cast<int>(*given);
    q.matching_count = static_cast<std::uint8_t>(matching);
    any_matching = any_matching || q.is_matching();

    if (auto b = optional_integer(f, "byte0", 0, 255)) q.unused0 = static_cast<std::uint8_t>(*b);
    if (auto b = optional_integer(f, "byte4", 0, 255)) q.unused4 = static_cast<std::uint8_t>(*b);
    // Held back until every question is read; the optional keeps a given 0 apart from an absent
    // key.
    byte6[i] = optional_integer(f, "byte6", 0, 255);
    f.finish();
    model.questions.push_back(std::move(q));
  }
  // Byte 6 of the first record tells the grading that matching questions exist.
  for (std::size_t i = 0; i < list.size(); ++i) {
    char fallback = (i == 0 && any_matching) ? 'X' : ' ';
    model.questions[i].matching_flag = byte6[i] ? static_cast<char>(*byte6[i]) : fallback;
  }
}

}  // namespace velmar::tools::source_reading

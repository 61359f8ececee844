// check: documents nested too deep or in a circle, and pages with too many
// links.
#include <gtest/gtest.h>

#include "quiz_files/scramble.h"
#include "quizfile/check_links.h"
#include "quizfile/check_quiz.h"

namespace velmar::tools {
namespace {

// A quiz whose question 1 opens `first`; docs are {name, lines}.
quiz::QuizModel quiz_with(const std::string& first,
                          const std::vector<std::pair<std::string, std::vector<std::string>>>& docs) {
  quiz::QuizModel m;
  m.header.title = "Links";
  quiz::QuestionRecord q;
  q.answer_code = 'A';
  // The key is held twice, plain and scrambled; both come from 'A' so that the two fields agree.
  q.code_field = quiz::scramble_answer_code('A', quiz::fixed_keys());
  q.text = "Read [" + first + "] first. A) yes B) no";
  m.questions.push_back(q);
  for (const auto& [name, lines] : docs) m.documents.push_back({name, lines, '1', 0});
  // Gives the [P.BMP] links of the page tests a graphic to name; the link is written with the
  // extension, the name without it.
  m.graphics.push_back({"P", {}, {}});
  return m;
}

// D1.TXT links D2.TXT ... up to Dn.TXT, which links nothing.
std::vector<std::pair<std::string, std::vector<std::string>>> chain(int n) {
  std::vector<std::pair<std::string, std::vector<std::string>>> docs;
  for (int i = 1; i <= n; ++i) {
    std::string next = i < n ? "[D" + std::to_string(i + 1) + ".TXT]" : "the end";
    docs.push_back({"D" + std::to_string(i) + ".TXT", {"text", next}});
  }
  return docs;
}

TEST(CheckLinks, LineLinksAreReadFromTheLeft) {
  // Names come back in upper case and in the order they stand. A link with an extension but no
  // name yields an empty string instead of being dropped, while brackets without a known extension
  // are no link at all.
  EXPECT_EQ(line_links("[a.txt][B.BMP] then [c.doc] and [.TXT] [D.DOC]"),
            (std::vector<std::string>{"A.TXT", "B.BMP", "C.DOC", "", "D.DOC"}));
  EXPECT_EQ(line_links("no links, just [brackets]"), std::vector<std::string>{});
}

TEST(CheckLinks, ChainsDeeperThanTwentyOrInACircle) {
  auto circle = chain(3);
  circle[2].second.emplace_back("[d2.txt]");
  auto self = chain(1);
  self[0].second.emplace_back("[D1.TXT] again");
  auto unreached = chain(2);
  unreached.push_back({"X.DOC", {"[Y.DOC]"}});
  unreached.push_back({"Y.DOC", {"[X.DOC]"}});
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::vector<std::string>>> docs;
    std::string message;  // empty: no problem
  } cases[] = {
      {"twenty levels", chain(20), ""},
      {"twenty-one levels", chain(21),
       "document D1.TXT (linked from question 1) opens a chain of 21 documents, deeper than the 20 levels"},
      {"circle", circle,
       "document D1.TXT (linked from question 1) leads to documents that link round in a circle "
       "(D2.TXT > D3.TXT > D2.TXT)"},
      {"links itself", self, "round in a circle (D1.TXT > D1.TXT)"},
      {"a circle no question reaches", unreached, ""},
  };
  for (const auto& c : cases) {
    auto problems = check_document_links(quiz_with("D1.TXT", c.docs));
    if (c.message.empty()) {
      EXPECT_EQ(problems, std::vector<std::string>{}) << c.what;
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.what << ::testing::PrintToString(problems);
      EXPECT_NE(problems[0].find(c.message), std::string::npos) << c.what << ": " << problems[0];
    }
  }
  // check reports it with the rest.
  auto all = check_quiz(quiz_with("D1.TXT", circle));
  ASSERT_EQ(all.size(), 1u) << ::testing::PrintToString(all);
}

TEST(CheckLinks, NoNineteenLinesMayHoldMoreThanTwelveLinks) {
  // Three links, one of them to D1.TXT, the very document the page stands in; that makes each page
  // here a circle as well.
  const std::string three = "[P.BMP] [D1.TXT] [P.BMP]";
  // Fills a document with "plain" and then replaces the lines given in `at`. Those numbers count
  // from 1, as in the messages, and must lie between 1 and `lines`, since they index the vector
  // directly.
  auto page = [&](const std::vector<std::pair<int, std::string>>& at, int lines) {
    std::vector<std::string> out(static_cast<std::size_t>(lines), "plain");
    for (const auto& [line, text] : at) out[static_cast<std::size_t>(line - 1)] = text;
    return out;
  };
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string message;
  } cases[] = {
      {"twelve on a page", page({{1, three}, {5, three}, {10, three}, {19, three}}, 30), ""},
      {"thirteen on the first page",
       page({{1, three}, {5, three}, {10, three}, {18, three}, {19, "[P.BMP]"}}, 19),
       "document D1.TXT lines 1 to 19 hold 13 links; a page of 19 lines may hold at most 12"},
      {"thirteen in lines 2 to 20",
       page({{1, "[P.BMP]"},
             {2, three},
             {5, three},
             {10, three},
             {15, "[P.BMP] [P.BMP]"},
             {20, "[P.BMP] [P.BMP]"}},
            25),
       "document D1.TXT lines 2 to 20 hold 13 links"},
      {"a short document", page({{1, three + " " + three + " " + three + " " + three + " [P.BMP]"}}, 2),
       "document D1.TXT lines 1 to 1 hold 13 links"},
  };
  for (const auto& c : cases) {
    auto problems = check_document_links(quiz_with("D1.TXT", {{"D1.TXT", c.lines}}));
    // Recognises the circle problem by its wording. It has to go before the count, or a page with
    // twelve links would still show a problem and one with thirteen would show two.
    auto circle = [](const std::string& p) { return p.find("circle") != std::string::npos; };
    std::erase_if(problems, circle);  // the pages link D1.TXT itself
    if (c.message.empty()) {
      EXPECT_EQ(problems, std::vector<std::string>{}) << c.what;
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.what << ::testing::PrintToString(problems);
      EXPECT_NE(problems[0].find(c.message), std::string::npos) << c.what << ": " << problems[0];
    }
  }
}

}  // namespace
}  // namespace velmar::tools

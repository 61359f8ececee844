/*
 * Finds documents that nest too deep or link round in a circle, and pages with too many links.
 * Both checks in check_document_links read a line through line_links, which takes it apart link by
 * link from the left. For the depth check, ChainFinder is built once from the whole model and then
 * asked for the longest chain from each document a question opens; it keeps finished chains
 * between those calls. The page check runs afterwards over the model's documents, whether or not a
 * question leads to them.
 */
#include "quizfile/check_links.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/codepage/ascii.h"
#include "text/document_link.h"

namespace velmar::tools {

namespace {

using platform::trim_blanks_view;
using platform::upper_case;

std::string document_name(const quiz::Document& d) { return upper_case(trim_blanks_view(d.name)); }

// The longest chain of documents from one document, following the links
// of its lines: the chain itself, or, when the links come back round, the
// circle (its first and last names the same).
struct Chain {
  std::vector<std::string> names;
  bool circle = false;
};

class ChainFinder {
 public:
  explicit ChainFinder(const quiz::QuizModel& model) {
    for (const auto& d : model.documents) {
      // The entry is made even for a document without links, because walk takes a name that is not
      // in links_ for a document the quiz lacks.
      auto& out = links_[document_name(d)];
      for (const auto& line : d.lines)
        for (const auto& link : line_links(line))
          if (!link.empty() && !link.ends_with(".BMP") &&
              std::find(out.begin(), out.end(), link) == out.end())
            out.push_back(link);
    }
  }

  Chain longest(const std::string& start) {
    path_.clear();
    return walk(start);
  }

 private:
  // Recursion as deep as the chain, which has at most as many steps as the
  // quiz has documents (19).
  Chain walk(const std::string& name) {  // NOLINT(misc-no-recursion)
    // A name still on path_ closes a circle; without this test the recursion would not end.
    if (auto at = std::find(path_.begin(), path_.end(), name); at != path_.end()) {
      Chain c{{at, path_.end()}, true};
      c.names.push_back(name);
      return c;
    }
    if (auto known = done_.find(name); known != done_.end()) return known->second;
    path_.push_back(name);
    Chain best;
    if (auto it = links_.find(name); it != links_.end()) {
      for (const auto& next : it->second) {
        if (!links_.contains(next)) continue;  // a missing document is reported on its own
        Chain c = walk(next);
        // A circle goes up unchanged, without the names that lead to it: if X links A, A links B
        // and B links A, the result for X is A > B > A.
        if (c.circle) {
          best = std::move(c);
          break;
        }
        if (c.names.size() > best.names.size()) best = std::move(c);
      }
    }
    path_.pop_back();
    // Only a chain without a circle is kept. Nothing below it led back onto path_, so it is the
    // same from whichever document the walk came.
    if (!best.circle) {
      best.names.insert(best.names.begin(), name);
      done_[name] = best;
    }
    return best;
  }

  std::map<std::string, std::vector<std::string>> links_;
  std::map<std::string, Chain> done_;
  std::vector<std::string> path_;
};

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " > ") + n;
  return out;
}

}  // namespace

std::vector<std::string> line_links(std::string_view line) {
  std::vector<std::string> out;
  std::string rest(line);
  while (true) {
    std::string document = rest;
    std::string graphic;
    int graphic_position = 0;
    int document_position = 0;
    // The name comes back in the argument that held the text, so a copy goes in and rest stays
    // whole for the cut below.
    text::find_document_link(document, graphic, graphic_position, document_position);
    if (document_position == 0 && graphic_position == 0) return out;
    const bool document_first =
        document_position > 0 && (graphic_position == 0 || document_position < graphic_position);
    out.push_back(document_first ? document : graphic);
    // A link at position 6 takes the first 10 characters with it. Each turn cuts at least 5, so
    // the loop ends.
    rest.erase(0, static_cast<std::size_t>(document_first ? document_position : graphic_position) + 4);
  }
}

std::vector<std::string> check_document_links(const quiz::QuizModel& model) {
  std::vector<std::string> problems;

  // The documents the questions open first, each once, in question order.
  std::vector<std::pair<std::string, int>> starts;
  std::set<std::string> names;
  for (const auto& d : model.documents) names.insert(document_name(d));
  for (std::size_t k = 0; k < model.questions.size(); ++k) {
    text::DocumentLinks links = text::scan_links(model.questions[k].text);
    if (links.document.empty() || !names.contains(links.document)) continue;
    bool seen = false;
    for (const auto& s : starts) seen = seen || s.first == links.document;
    // A document linked from questions 3 and 7 is kept once, with question 3.
    if (!seen) starts.emplace_back(links.document, static_cast<int>(k) + 1);
  }
  ChainFinder finder(model);
  for (const auto& [name, question] : starts) {
    Chain c = finder.longest(name);
    const std::string where = "document " + name + " (linked from question " + std::to_string(question) + ")";
    if (c.circle) {
      problems.push_back(where + " leads to documents that link round in a circle (" + joined(c.names) +
                         "), so they nest deeper than " + std::to_string(kMaxDocumentDepth) + " levels");
    } else if (static_cast<int>(c.names.size()) > kMaxDocumentDepth) {
      problems.push_back(where + " opens a chain of " + std::to_string(c.names.size()) +
                         " documents, deeper than the " + std::to_string(kMaxDocumentDepth) +
                         " levels the viewer opens: " + joined(c.names));
    }
  }

  for (const auto& d : model.documents) {
    std::vector<int> counts;
    // Empty entries count too, so a link without a proper name still takes a place on the page.
    for (const auto& line : d.lines) counts.push_back(static_cast<int>(line_links(line).size()));
    int in_page = 0;
    for (std::size_t end = 0; end < counts.size(); ++end) {
      in_page += counts[end];
      if (end >= kDocumentPageLines) in_page -= counts[end - kDocumentPageLines];
      if (in_page > kMaxPageLinks) {
        const std::size_t first = end >= kDocumentPageLines ? end - kDocumentPageLines + 1 : 0;
        problems.push_back("document " + document_name(d) + " lines " + std::to_string(first + 1) + " to " +
                           std::to_string(end + 1) + " hold " + std::to_string(in_page) +
                           " links; a page of " + std::to_string(kDocumentPageLines) +
                           " lines may hold at most " + std::to_string(kMaxPageLinks));
        // Only the first overfull stretch of a document is reported, since the ones after it
        // mostly overlap it.
        break;
      }
    }
  }
  return problems;
}

}  // namespace velmar::tools

// How a quiz's reading documents link one another: chains of documents
// nested deeper than the viewer goes, and pages with more links than the
// viewer can number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quiz_files/quiz_file_writer.h"

namespace velmar::tools {

inline constexpr int kMaxDocumentDepth = 20;  // documents open on top of each other
inline constexpr int kDocumentPageLines = 19;
inline constexpr int kMaxPageLinks = 12;

// The links of one document line from left to right, as the viewer numbers
// them: document names with their extension, graphics as NAME.BMP (upper
// case); an empty entry for a link without a proper name.
std::vector<std::string> line_links(std::string_view line);

// One sentence per problem: a document reached from a question that opens
// a chain of more than 20 documents, or one that comes back round to
// itself; a document where some 19 consecutive lines hold more than 12
// links.
std::vector<std::string> check_document_links(const quiz::QuizModel& model);

}  // namespace velmar::tools

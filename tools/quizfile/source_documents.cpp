/*
 * Reads each [[document]] table into a quiz::Document and appends it to the model in source order.
 * The name is settled first, since later messages quote it; the body then comes from a side file
 * or from inline text, and both go through document_lines, so the same conversion and wrapping
 * apply. Fields::finish runs after the last key is asked for, because it refuses the keys not
 * asked for by then.
 */
#include "quizfile/source_reader.h"

#include <set>

#include "platform/codepage/ascii.h"
#include "quiz_files/documents.h"
#include "quiz_files/quiz_layout.h"
#include "quizfile/quiz_model_io.h"
#include "quizfile/source_text.h"

// The [[document]] tables: texts given inline or read from files.

namespace velmar::tools::source_reading {

using platform::upper_case;

void Reader::read_documents(const toml::table& root, quiz::QuizModel& model) {
  auto list = tables(root, "document");
  if (list.size() > quiz::kMaxDocuments)
    fail(*list[quiz::kMaxDocuments], "a quiz holds at most 19 documents");
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Fields f(*this, *list[i], "document " + std::to_string(i + 1));
    quiz::Document d;
    const toml::node& name_node = required(f, "name");
    // Upper case comes before the duplicate check, so notes.txt and NOTES.TXT clash.
    d.name = upper_case(line_text(f, "name", 12, true));
    // Questions link a document as [NAME.TXT] or [NAME.DOC], with 1 to 8
    // characters before the point.
    std::size_t dot = d.name.rfind('.');
    // The offset of the last point is also the count of characters before it: 5 for NOTES.TXT, 0
    // for a bare .TXT.
    if (dot == std::string::npos || dot < 1 || dot > 8 ||
        (d.name.substr(dot) != ".TXT" && d.name.substr(dot) != ".DOC")) {
      fail(name_node,
           "a document name is 1 to 8 characters and .TXT or .DOC (as in [NAME.TXT]), not " + d.name);
    }
    if (!names.insert(d.name).second) fail(name_node, "the document " + d.name + " is listed twice");

    bool wrap = optional_boolean(f, "wrap", true);
    const toml::node* file_node = f.get("file");
    const toml::node* text_node = f.get("text");
    if ((file_node == nullptr) == (text_node == nullptr)) {
      fail(f.line(), "document " + d.name + " needs either file (a text file) or text, not both");
    }
    if (file_node != nullptr) {
      auto path = side_file(*file_node, "file");
      auto bytes = read_host_file(path);
      if (!bytes) fail(*file_node, "cannot read the document file " + path.string());
      auto lines = document_lines(*bytes, wrap, path.string(), 1, options_.replaced_characters);
      // The message already carries its file and line, so it is thrown directly; fail would put a
      // second location in front.
      if (!lines) throw SourceError(lines.error().message);
      d.lines = std::move(*lines);
    } else {
      std::string utf8 = raw_string(*text_node, "text");
      auto lines = document_lines(utf8, wrap, label_, content_line(*text_node), options_.replaced_characters);
      if (!lines) throw SourceError(lines.error().message);
      d.lines = std::move(*lines);
    }
    // Counted after wrapping, so one long source line can add several.
    if (d.lines.size() > 30000) fail(f.line(), "document " + d.name + " has more than 30000 lines");
    auto flag = optional_integer(f, "return", 0, 9).value_or(1);
    d.return_flag = static_cast<char>('0' + flag);
    d.reserved = static_cast<std::int16_t>(optional_integer(f, "reserved", -32768, 32767).value_or(0));
    f.finish();
    model.documents.push_back(std::move(d));
  }
}

}  // namespace velmar::tools::source_reading

// The files a Moodle XML bank embeds in its texts, and the pictures made of
// them. Moodle writes each file of a text as <file name="cell.png" path="/"
// encoding="base64"> beside the text, and the text's HTML refers to it as
// <img src="@@PLUGINFILE@@/cell.png">.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "quizfile/import_questions.h"
#include "quizfile/xml_tree.h"

namespace velmar::tools {

// The paths of the embedded files the HTML refers to, in order, as path
// and name together ("/cell.png", "/a b.png" for "a%20b.png"): what
// follows "@@PLUGINFILE@@" up to the closing quote, percent escapes decoded
// and a query ("?time=...") left out.
std::vector<std::string> plugin_file_paths(std::string_view html);

// The <file> child of `holder` a path names (path attribute and name
// together), or nullptr.
const XmlElement* embedded_file(const XmlElement& holder, std::string_view path);

// The bytes of a <file encoding="base64">, blanks and line breaks between
// the digits allowed. The error names `label` and the line of the first
// character that is not base64.
platform::Result<std::string> embedded_file_bytes(const XmlElement& file, std::string_view label);

// The name of the graphic for a picture file: the picture already in
// `pictures` with the same bytes, else a new one added, named after the
// file (upper case, at most 8 of A-Z, 0-9, - and _, made unique by a
// number at its end).
std::string picture_name(std::vector<ImportedPicture>& pictures, std::string_view file_name, std::string png,
                         int line);

}  // namespace velmar::tools

// The reader of Moodle XML, the format Moodle exports question banks in:
// <quiz> holding <question type="...">. What a quiz can hold is read, the
// rest skipped with a warning that names its line.
#pragma once

#include <string_view>

#include "quizfile/import_questions.h"

namespace velmar::tools {

// Multiple choice with one right answer (several right answers, partial
// and negative fractions are skipped; <shuffleanswers>0 keeps the order),
// true/false, short answer (to an exact fill-in), matching, numerical with
// tolerance 0 (to an exact fill-in); each <question type="category"> is the
// category of the questions after it. Descriptions, essays, cloze
// (multianswer) and the other types are skipped. Texts in HTML (or
// markdown) become plain text; the general and the answers' feedback are
// kept. The first PNG picture a question text shows (an <img> of
// @@PLUGINFILE@@ with its <file encoding="base64">) becomes its picture;
// other pictures are left out with a warning.
//
// Errors (ImportResult::error, and then nothing else is imported) name
// `label` and the line: XML
// that is not well formed or declares entities (xml_tree.h), a file that
// is not base64, a picture that is not a usable PNG (damaged, or over
// 8192 pixels a side).
ImportResult read_moodle_xml(std::string_view bytes, std::string_view label);

}  // namespace velmar::tools

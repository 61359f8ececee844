/*
 * Finds out what a file is by trying the real readers on its bytes, and words the message for a
 * file of the wrong kind. The kind the caller expected is tried first, then quiz, score and source
 * in that order, and the first match wins. Apart from looking whether a score file exists, the
 * message code works on names alone.
 */
#include "quizfile/file_kind.h"

#include <filesystem>

#include <toml++/toml.h>

#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "quizfile/quiz_model_io.h"

namespace velmar::tools {

namespace {

bool is_quiz(std::string_view bytes) { return read_quiz_model(std::string(bytes)).ok(); }

bool is_score(std::string_view bytes) {
  // An empty file shows no sign of its kind, so it is not claimed as a score file.
  if (bytes.empty()) return false;
  quiz::MemoryRecordSource source{std::string(bytes)};
  return quiz::read_score_file(source).ok();
}

// TOML that reads, or text that holds the marks of a source even when a
// mistake keeps it from reading.
bool is_source(std::string_view bytes) {
  // Control bytes rule out text before the TOML parser runs. The unsigned type matters: as
  // negative values, UTF-8 bytes from 0x80 up would fall below 0x20.
  for (unsigned char c : bytes.substr(0, 4096))
    if (c == 0 || (c < 0x20 && c != '\n' && c != '\r' && c != '\t')) return false;
  try {
    toml::table t = toml::parse(bytes);
    return t.contains("title") || t.contains("question") || t.contains("course");
  } catch (const toml::parse_error&) {
    return bytes.find("[[question]]") != std::string_view::npos ||
           bytes.find("title =") != std::string_view::npos;
  }
}

bool is(FileKind kind, std::string_view bytes) {
  switch (kind) {
    case FileKind::quiz: return is_quiz(bytes);
    case FileKind::score: return is_score(bytes);
    case FileKind::source: return is_source(bytes);
    case FileKind::other: return true;
  }
  return true;
}

}  // namespace

FileKind file_kind(std::string_view bytes, FileKind expected) {
  // 'other' is skipped because it matches any bytes.
  if (expected != FileKind::other && is(expected, bytes)) return expected;
  for (FileKind k : {FileKind::quiz, FileKind::score, FileKind::source})
    if (k != expected && is(k, bytes)) return k;
  return FileKind::other;
}

std::string score_file_beside(const std::string& quiz_path) {
  std::filesystem::path p(quiz_path);
  const std::string ext = p.extension().string();
  // 'geo.qiz' gives 'geo.scr', while 'GEO.QIZ' and a name without extension get '.SCR'.
  const bool lower = !ext.empty() && ext != ".QIZ" && ext[1] >= 'a' && ext[1] <= 'z';
  p.replace_extension(lower ? ".scr" : ".SCR");
  return p.string();
}

std::string wrong_kind_message(const std::string& path, FileKind found, FileKind expected) {
  const std::string& name = path;
  switch (found) {
    case FileKind::quiz: {
      // Only this case depends on what was expected.
      if (expected != FileKind::score) return name + " is a quiz file";
      const std::string scores = score_file_beside(path);
      std::error_code ec;
      if (!std::filesystem::exists(scores, ec)) {
        return name + " is a quiz file, and no score file " + scores +
               " lies beside it yet (the quiz records scores there once a student finishes with "
               "record_score on)";
      }
      return name + " is a quiz file; its scores are in " + scores + ": velmar-quizfile scores " + scores;
    }
    case FileKind::score:
      return name + " is a score file, not a quiz file; list its attempts with: velmar-quizfile scores " +
             name;
    case FileKind::source:
      return name + " is a quiz source; build it first: velmar-quizfile build " + name +
             " -o NAME.QIZ, then give NAME.QIZ";
    case FileKind::other: break;
  }
  return name + " is not a quiz file, a score file or a quiz source";
}

}  // namespace velmar::tools

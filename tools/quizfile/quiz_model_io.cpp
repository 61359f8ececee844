/*
 * Loads a quiz file into the model that the writer takes, and moves whole files between disk and
 * memory. Reading goes from bytes to a record source to an open QuizFile and then section by
 * section into the model; the first section that fails ends the read with its error, so no
 * half-filled model comes back. Replacing a quiz file adds a lock and a journal recovery in front
 * of the plain replacement.
 */
#include "quizfile/quiz_model_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/codepage/ascii.h"
#include "platform/files/host_error.h"
#include "platform/files/replace_file.h"
#include "quiz_files/edit_journal.h"
#include "quiz_files/graphics.h"
#include "quiz_files/record_source.h"

namespace velmar::tools {

namespace {

using platform::Error;

Error os_error(const std::filesystem::path& path, const std::string& what, int err) {
  return platform::host_error(path.string(), what, err);
}

}  // namespace

// The sections are read in a chain: the access number count is needed to read the document
// directory, and the directory's graphics_record to read the graphics. Changing the order breaks
// that chain.
platform::Result<quiz::QuizModel> read_quiz_model(const quiz::QuizFile& file) {
  quiz::QuizModel model;
  model.header = file.header();
  model.large = file.header().large;
  for (int k = 1; k <= file.question_count(); ++k) {
    auto q = file.read_question(k);
    if (!q) return q.error();
    model.questions.push_back(std::move(*q));
  }
  auto access = file.read_access_numbers();
  if (!access) return access.error();
  model.access_numbers = access->entries;

  auto directory = file.read_document_directory(access->count);
  if (!directory) return directory.error();
  for (const auto& entry : directory->entries) {
    quiz::Document d;
    d.name = std::string(platform::trim_blanks_view(entry.name));
    d.return_flag = entry.return_flag;
    d.reserved = entry.reserved;
    for (int j = 1; j <= entry.line_count; ++j) {
      auto line = file.read_document_line(entry, j);
      if (!line) return line.error();
      // Trailing blanks are cut, but a line of nothing but blanks stays in the document as an
      // empty line.
      std::string text = *line;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      d.lines.push_back(std::move(text));
    }
    model.documents.push_back(std::move(d));
  }

  auto graphics = file.read_graphics_directory(directory->graphics_record);
  if (!graphics) return graphics.error();
  if (graphics->has_graphics) {
    // Images are numbered from 1 while names is indexed from 0, hence k - 1 for the name only.
    for (int k = 1; k <= static_cast<int>(graphics->names.size()); ++k) {
      quiz::Graphic g;
      g.name = graphics->names[static_cast<std::size_t>(k - 1)];
      auto full = file.read_image(directory->graphics_record, k, quiz::ImageSize::full);
      if (!full) return full.error();
      auto half = file.read_image(directory->graphics_record, k, quiz::ImageSize::half);
      if (!half) return half.error();
      g.full_image = std::move(*full);
      g.half_image = std::move(*half);
      model.graphics.push_back(std::move(g));
    }
  }
  return model;
}

platform::Result<quiz::QuizModel> read_quiz_model(const std::string& bytes) {
  auto file = quiz::QuizFile::open(std::make_unique<quiz::MemoryRecordSource>(bytes));
  if (!file) return file.error();
  return read_quiz_model(*file);
}

platform::Result<std::string> read_host_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream need not set errno when it fails; ENOENT stands in, so that the message never reports
  // error 0.
  if (!in) return os_error(path, "cannot open the file", errno != 0 ? errno : ENOENT);
  std::ostringstream out;
  // An empty file makes this insertion set the failbit of `out`, which is not tested, so the
  // result is an empty string and not an error.
  out << in.rdbuf();
  if (in.bad()) return os_error(path, "cannot read the file", errno != 0 ? errno : EIO);
  return out.str();
}

platform::Status replace_host_file(const std::filesystem::path& path, const std::string& bytes) {
  return platform::replace_file_atomically(path, bytes);
}

platform::Status replace_quiz_file(const std::filesystem::path& path, const std::string& bytes) {
  // No old file (or one this user may not write, whose folder then refuses
  // the rename anyway): nothing to lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return replace_host_file(path, bytes);
  // `old` must live until the function ends: the return expression is evaluated before locals are
  // destroyed, which keeps the lock held until the replacement has finished.
  platform::File old(fd, path.string());
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return replace_host_file(path, bytes);
  if (platform::Status s = old.lock_exclusive(); !s) return s;
  // Recovery runs under the lock and before the rename; if it fails, the old file stays in place
  // and the new bytes are not written.
  if (auto recovered = quiz::recover_interrupted_edit(old, quiz::journal_path(path.string())); !recovered)
    return recovered.error();
  return replace_host_file(path, bytes);  // the lock goes with `old`
}

}  // namespace velmar::tools

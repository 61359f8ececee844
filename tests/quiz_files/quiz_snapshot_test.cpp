// The attempt's copy of a quiz: it reads as the file read when it was
// taken, whatever becomes of the file; it holds only what a reader reaches;
// a copy taken while the file changes is taken again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/temp_folder.h"
#include "quiz_file_fixture.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/quiz_snapshot.h"
#include "quiz_files/record_source.h"

namespace velmar::quiz {
namespace {

namespace fs = std::filesystem;

// A quiz with something in every region: questions, access numbers, two
// documents and two pictures of different bytes.
QuizModel full_quiz(const std::string& word) {
  QuizModel m = fixture::quiz(3);
  for (int k = 1; k <= 3; ++k)
    m.questions[static_cast<std::size_t>(k - 1)].text = word + " question " + std::to_string(k);
  m.access_numbers = {555, 777};
  for (int d = 1; d <= 2; ++d) {
    Document doc;
    doc.name = "DOC" + std::to_string(d) + ".TXT";
    for (int j = 1; j <= 20; ++j) doc.lines.push_back(word + " line " + std::to_string(j));
    m.documents.push_back(doc);
  }
  for (int g = 1; g <= 2; ++g)
    m.graphics.push_back(Graphic{"PIC" + std::to_string(g),
                                 std::string(kFullImageBytes, static_cast<char>(word[0] + g)),
                                 std::string(kHalfImageBytes, static_cast<char>(word[1] + g))});
  return m;
}

// Everything a reader of an attempt gets from the quiz, as text.
std::string everything_read(const QuizFile& quiz) {
  std::string out;
  auto tables = read_quiz_tables(quiz);
  if (!tables) return "tables: " + tables.error().message;
  out += quiz.header().title + "|" + std::to_string(tables->survey_count) + "|" +
         std::to_string(tables->access_count) + "|";
  for (int k = 1; k <= quiz.question_count(); ++k) {
    auto q = quiz.read_question(k);
    out += q ? q->code_field + q->text : q.error().message;
  }
  for (const DocumentEntry& e : tables->documents.entries) {
    for (int j = 1; j <= e.line_count; ++j) {
      auto line = quiz.read_document_line(e, j);
      out += line ? *line : line.error().message;
    }
  }
  for (int k = 1; k <= static_cast<int>(tables->graphics.names.size()); ++k) {
    for (ImageSize size : {ImageSize::full, ImageSize::half}) {
      auto image = quiz.read_image(tables->documents.graphics_record, k, size);
      out += image ? *image : image.error().message;
    }
  }
  return out;
}

TEST(QuizSnapshot, TheCopyReadsAsTheFileDidWhateverBecomesOfTheFile) {
  const platform::testing::TempFolder folder;
  const platform::FileSystem files({{'C', folder.path()}}, 'C');
  const fs::path host = folder / "CELLS.QIZ";
  const std::string old_bytes = fixture::bytes_of(full_quiz("OLD"));
  QuizModel other = full_quiz("NEW");
  other.questions.push_back(fixture::question('B', "one more"));
  const std::string new_bytes = fixture::bytes_of(other);
  const std::string expected = everything_read(fixture::open_or_throw(old_bytes));
  ASSERT_NE(expected.find("OLD line 20"), std::string::npos);

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"copied over in place", [&] { std::ofstream(host, std::ios::binary | std::ios::trunc) << new_bytes; }},
      {"cut short in the questions", [&] { fs::resize_file(host, 2 * kSmallRecordLength + 100); }},
      {"emptied", [&] { fs::resize_file(host, 0); }},
      {"removed", [&] { fs::remove(host); }},
  };
  for (const auto& [name, change] : changes) {
    ASSERT_TRUE(files.write_text("C:\\CELLS.QIZ", old_bytes).ok());
    auto live = open_quiz_file(files, "C:\\CELLS.QIZ");
    ASSERT_TRUE(live.ok()) << name;
    auto copy = snapshot_quiz(live->source());
    ASSERT_TRUE(copy.ok()) << name << ": " << copy.error().message;
    change();
    EXPECT_EQ(everything_read(*copy), expected) << name;
  }
}

TEST(QuizSnapshot, TheCopyHoldsWhatReadersReachAndIsNeverWritten) {
  // Records past the last picture are in the file but no reader reaches them.
  std::string bytes = fixture::bytes_of(full_quiz("OLD"));
  const auto records = static_cast<std::int64_t>(bytes.size() / kSmallRecordLength);
  bytes += std::string(std::size_t{3} * kSmallRecordLength, 'x');
  MemoryRecordSource live(bytes);
  auto copy = snapshot_quiz(live);
  ASSERT_TRUE(copy.ok()) << copy.error().message;
  EXPECT_EQ(copy->record_count(), static_cast<std::uint64_t>(records + 3));
  EXPECT_TRUE(copy->read_record(records).ok());  // the last record of the last picture
  auto beyond = copy->read_record(records + 1);
  ASSERT_FALSE(beyond.ok());
  EXPECT_NE(beyond.error().message.find("not in the attempt's copy"), std::string::npos);

  // An access number is never locked out in the copy: only in the file.
  EXPECT_FALSE(copy->use_access_number("777", LockOut::lock).ok());
  EXPECT_EQ(live.bytes(), bytes);
  EXPECT_TRUE(*copy->use_access_number("777", LockOut::leave));
}

// Bytes in memory whose stamp moves whenever `change` swaps them, after
// `reads_before_change` reads (once, or at every read with `always`).
class ChangingSource : public MemoryRecordSource {
 public:
  ChangingSource(std::string bytes, std::string changed, int reads_before_change, bool always)
      : MemoryRecordSource(std::move(bytes)),
        changed_(std::move(changed)),
        left_(reads_before_change),
        always_(always) {}
  Result<std::string> read_exact(std::uint64_t offset, std::size_t n) const override {
    if (left_-- == 0) {
      const_cast<ChangingSource*>(this)->write_at(0, changed_);
      ++version_;
      if (always_) left_ = 1;
    }
    return MemoryRecordSource::read_exact(offset, n);
  }
  Result<std::optional<platform::FileStamp>> stamp() const override {
    return std::optional<platform::FileStamp>(platform::FileStamp{.changed_ns = version_});
  }

 private:
  std::string changed_;
  mutable int left_;
  bool always_;
  mutable std::int64_t version_ = 0;
};

TEST(QuizSnapshotRetry, ACopyTakenWhileTheFileChangesIsTakenAgain) {
  const std::string old_bytes = fixture::bytes_of(full_quiz("OLD"));
  const std::string new_bytes = fixture::bytes_of(full_quiz("NEW"));
  // Changed after the header was read: a copy taken then would mix the two.
  ChangingSource once(old_bytes, new_bytes, 3, false);
  auto copy = snapshot_quiz(once);
  ASSERT_TRUE(copy.ok()) << copy.error().message;
  EXPECT_EQ(everything_read(*copy), everything_read(fixture::open_or_throw(new_bytes)));

  ChangingSource always(old_bytes, new_bytes, 1, true);
  auto never = snapshot_quiz(always);
  ASSERT_FALSE(never.ok());
  EXPECT_NE(never.error().message.find("kept changing"), std::string::npos);
}

}  // namespace
}  // namespace velmar::quiz

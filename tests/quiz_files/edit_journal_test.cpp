// The rollback journal of in-place changes: a whole journal puts the quiz
// back exactly, one that is not whole is removed and the quiz left alone,
// and the quiz program's opening does the roll-back.
#include "quiz_files/edit_journal.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/temp_folder.h"
#include "quiz_files/quiz_file.h"

namespace velmar::quiz {
namespace {

using platform::testing::TempFolder;

platform::File open_rw(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path.string());
  return platform::File(fd, path.string());
}

std::string pattern(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

// A change begun and cut short after its writes: the journal is left, the
// file grown and overwritten in two places.
std::string interrupted_change(const std::filesystem::path& path) {
  platform::File file = open_rw(path);
  auto edit = JournaledEdit::begin(file, journal_path(path.string()), {{10, 5}, {40, 205}});
  if (!edit) throw std::runtime_error(edit.error().message);
  EXPECT_TRUE(edit->write_at(12, "XYZ").ok());
  EXPECT_TRUE(edit->write_at(45, std::string(200, '#')).ok());  // past the end too
  EXPECT_TRUE(edit->sync().ok());
  return TempFolder::read(path);
}

TEST(EditJournal, AWholeJournalPutsTheFileBackExactly) {
  TempFolder dir;
  const std::string before = pattern(100);
  auto path = dir.write("A.QIZ", before);
  const std::string changed = interrupted_change(path);
  ASSERT_NE(changed, before);
  ASSERT_EQ(changed.size(), 245U);

  platform::File file = open_rw(path);
  ASSERT_TRUE(file.lock_exclusive().ok());
  auto found = recover_interrupted_edit(file, journal_path(path.string()));
  ASSERT_TRUE(found.ok()) << found.error().message;
  EXPECT_TRUE(*found);
  EXPECT_EQ(TempFolder::read(path), before);
  EXPECT_FALSE(has_journal(journal_path(path.string())));
  // Nothing to do a second time.
  EXPECT_FALSE(*recover_interrupted_edit(file, journal_path(path.string())));
}

TEST(EditJournal, AJournalThatIsNotWholeIsRemovedAndTheFileLeftAlone) {
  TempFolder model_dir;
  auto model_path = model_dir.write("A.QIZ", pattern(100));
  static_cast<void>(interrupted_change(model_path));
  const std::string whole = TempFolder::read(journal_path(model_path.string()));

  std::string bad_checksum = whole;
  bad_checksum.back() ^= 1;
  struct Case {
    const char* name;
    std::string journal;
  };
  const Case cases[] = {
      {"empty", ""},
      {"cut in the header", whole.substr(0, 12)},
      {"cut in the saved bytes", whole.substr(0, whole.size() - 7)},
      {"a byte changed", bad_checksum},
      {"not a journal", "#!/bin/sh\nrm -rf /\n"},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    const std::string quiz = pattern(300);  // a quiz changed by nothing yet
    auto path = dir.write("A.QIZ", quiz);
    dir.write("A.QIZ-journal", c.journal);
    platform::File file = open_rw(path);
    ASSERT_TRUE(file.lock_exclusive().ok());
    auto found = recover_interrupted_edit(file, journal_path(path.string()));
    ASSERT_TRUE(found.ok()) << c.name << ": " << found.error().message;
    EXPECT_TRUE(*found) << c.name;
    EXPECT_EQ(TempFolder::read(path), quiz) << c.name;
    EXPECT_FALSE(has_journal(journal_path(path.string()))) << c.name;
  }
}

TEST(EditJournal, AWriteOutsideTheSavedRegionsIsRefused) {
  TempFolder dir;
  const std::string before = pattern(100);
  auto path = dir.write("A.QIZ", before);
  platform::File file = open_rw(path);
  auto edit = JournaledEdit::begin(file, journal_path(path.string()), {{10, 5}});
  ASSERT_TRUE(edit.ok()) << edit.error().message;
  EXPECT_FALSE(edit->write_at(14, "ab").ok());   // one byte past the region
  EXPECT_FALSE(edit->write_at(98, "abc").ok());  // runs past the end from inside
  EXPECT_TRUE(edit->write_at(100, "abc").ok());  // past the end is always saved by the length
  EXPECT_TRUE(edit->roll_back().ok());
  EXPECT_EQ(TempFolder::read(path), before);
  EXPECT_FALSE(has_journal(journal_path(path.string())));
}

TEST(EditJournal, TheQuizProgramsOpeningRollsAJournalBack) {
  TempFolder dir;
  // The smallest quiz: v = 0 questions, a header record of blanks.
  std::string before(kSmallRecordLength, ' ');
  before[0] = before[1] = '\0';
  auto path = dir.write("A.QIZ", before);
  static_cast<void>(interrupted_change(path));
  platform::FileSystem files({{'C', dir.path()}}, 'C');
  auto quiz = open_quiz_file(files, "C:\\A.QIZ");
  ASSERT_TRUE(quiz.ok()) << quiz.error().message;
  EXPECT_EQ(TempFolder::read(path), before);
  EXPECT_FALSE(has_journal(journal_path(path.string())));
  // The journal is no quiz of the course.
  dir.write("B.QIZ-journal", "");
  auto listed = files.find("C:\\*.QIZ");
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed->size(), 1U);
  EXPECT_EQ(listed->front().name, "A.QIZ");
}

}  // namespace
}  // namespace velmar::quiz

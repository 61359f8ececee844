// Changes of a quiz file in place that survive a kill at any write: a
// rollback journal beside the quiz file (its host name + "-journal", which
// no "*.QIZ" list shows) holds the original bytes of every region a change
// overwrites and the file's original length. The order of one change:
//   1. the journal is written whole and synced, and its folder synced;
//   2. the quiz file is changed in place (never replaced, so a running quiz
//      keeps seeing it) and synced;
//   3. the journal is removed and its folder synced.
// Whoever next opens the quiz (the quiz program's loading, the tool's
// commands) and finds a journal rolls it back first, under the quiz file's
// exclusive lock: the original bytes go back, the file is cut to its
// original length and synced, and the journal is removed. A journal that
// is not whole (killed while it was written: its checksum does not match)
// is simply removed, since the quiz was not touched yet.
//
// The journal has the quiz file's group and read and write bits. A program
// that rolled a change back but may not write the folder (a student's, in a
// lab's read-only course folder) empties the journal instead of removing
// it: an empty journal is not whole, so it is never rolled back again (the
// lock-outs made since stay) and is left to the quiz's owner, whose next
// tool command removes it. Where even that is refused, the message names
// that command.
//
// Journal format (integers little-endian):
//   8 bytes  "VQJRNL01"
//   8 bytes  the quiz file's original length
//   4 bytes  region count n
//   8 bytes  FNV-1a 64 checksum of everything after these 28 bytes
//   n times: 8 bytes offset, 8 bytes length, then that many original bytes
// Regions lie inside the original length; they may overlap.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/result.h"

namespace velmar::quiz {

using platform::Result;
using platform::Status;

inline constexpr std::string_view kJournalSuffix = "-journal";

// The journal's host path for a quiz file's host path.
std::string journal_path(std::string_view quiz_path);

struct SavedRegion {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// For tests: called before every step that writes (to the journal, the quiz
// file or their folder: write, sync, truncate, remove). A crash test ends
// the process in it at the Nth step. Null (the default) = nothing.
using WriteStepHook = void (*)();
void set_write_step_hook(WriteStepHook hook);

// One change of a quiz file that the caller has open and holds the
// exclusive lock of, from begin to commit or roll_back.
class JournaledEdit {
 public:
  // Saves the regions (clipped to the file's length) to the journal at
  // `journal` and syncs it: from then on the quiz file may be changed.
  static Result<JournaledEdit> begin(platform::File& quiz, std::string journal,
                                     const std::vector<SavedRegion>& regions);

  // A write must lie inside the saved regions or at or past the original
  // length (an Error otherwise, and nothing is written): everything it
  // overwrites can then be put back.
  Status write_at(std::uint64_t offset, std::string_view bytes);
  Status truncate(std::uint64_t length);
  Status sync();
  // Syncs the quiz file and removes the journal: the change is made.
  Status commit();
  // Puts the quiz file back as it was and removes the journal.
  Status roll_back();

 private:
  JournaledEdit(platform::File& quiz, std::string journal, std::uint64_t length,
                std::vector<SavedRegion> regions)
      : quiz_(&quiz), journal_(std::move(journal)), length_(length), regions_(std::move(regions)) {}
  bool covered(std::uint64_t offset, std::uint64_t length) const;

  platform::File* quiz_;
  std::string journal_;
  std::uint64_t length_;
  std::vector<SavedRegion> regions_;  // sorted by offset
};

// Looks for a journal beside the quiz file and deals with it: a whole one
// is rolled back, one that is not whole is removed. The caller holds the
// quiz file's exclusive lock. true when a journal was found.
Result<bool> recover_interrupted_edit(platform::File& quiz, const std::string& journal);

// The error of a recovery that this user's program could not finish (a
// student's, who may not write the journal or the quiz), with the command
// that the quiz's owner runs to finish it.
platform::Error with_owner_fix(platform::Error e, const std::string& journal);

// Whether a journal lies beside the quiz file (a cheap look before taking
// the lock).
bool has_journal(const std::string& journal);

// For readers that have no open quiz file yet (the tool's check, show and
// access --list): when a journal lies beside the quiz file at `quiz_path`,
// opens it for writing, locks it, recovers and closes it again.
Status recover_quiz_file(const std::string& quiz_path);

}  // namespace velmar::quiz

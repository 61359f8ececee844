// Changing the access numbers in a quiz file in place: giving used ones
// back, adding new ones (the edits of the list itself are access_list.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/result.h"
#include "quizfile/access_list.h"  // IWYU pragma: export

namespace velmar::tools {

enum class AccessChange { restore, add };

// Called before each write to the quiz file; an Error stops the change
// there, as if the machine had stopped at that point. Lets tests look at
// every state an interrupted change can leave.
using BeforeWrite = std::function<platform::Status()>;

// Restores or adds access numbers in the quiz file at `path`, in place and
// under the exclusive lock the quiz program takes to lock a used number out:
// a quiz program that has the file open sees the change, a lock-out it makes
// meanwhile waits for the lock and is kept, and the command waits while a
// lock-out is being made. Only the bytes that change are written, so a file
// made by the writer stays exactly what the writer makes of the changed
// quiz.
//
// One command is one change under the quiz file's journal (edit_journal.h):
// a change cut short anywhere, by a kill or a failed write, is undone (at
// once, or by whoever opens the quiz next), so the quiz is the old one or
// the new one and never longer than the larger of the two. A journal left
// by an earlier change is rolled back before anything is read.
//
// Restoring writes the changed 4-byte entries. Adding writes the new
// entries and then the count; when the quiz needs more access records, the
// records after them (document directory, documents, graphics directory,
// images) move up by whole records and the record numbers that point at
// them are corrected. That move is also ordered so that a quiz program
// reading the file meanwhile without the lock sees the old quiz, the new
// quiz, or (for one short step) a file it refuses with a message, never a
// quiz that reads wrong documents or pictures; for a file too large for the
// spare copy this takes (its record numbers would pass 32,767) the move is
// done without it.
//
// Errors name the file; a refused change leaves the file untouched.
// While another process (a quiz program locking out a number) holds the
// file's lock, `on_wait` is called once before the change waits for it.
platform::Result<std::vector<std::string>> change_access_numbers(const std::string& path, AccessChange change,
                                                                 const std::vector<std::int32_t>& numbers,
                                                                 const BeforeWrite& before_write = {},
                                                                 const std::function<void()>& on_wait = {});

}  // namespace velmar::tools

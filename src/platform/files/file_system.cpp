// DOS drives over host folders.
//
// Safety: a DOS path is first resolved by name (each component matched
// against the folder's entries, every symbolic link met on the way resolved
// and required to stay inside the drive's folder), which yields link-free
// host components below the drive's root. The operation itself then walks
// those components again from the root with openat(O_NOFOLLOW), so a link
// swapped in after the check is refused instead of followed out of the drive.
#include "platform/files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/codepage/ascii.h"
#include "platform/files/descriptor.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_error.h"
#include "platform/files/unnamed_file.h"

namespace velmar::platform {

namespace fs = std::filesystem;

namespace {

// errno as an error about a DOS path. Every host call here uses O_NOFOLLOW
// on components whose links were already resolved: a link there now (ELOOP)
// was put in after the check.
Error from_errno(int err, const std::string& object, ErrorCode missing = ErrorCode::not_found) {
  if (err == ELOOP) return file_error(ErrorCode::outside_drive, object);
  return errno_error(err, object, missing);
}

bool within(const fs::path& root, const fs::path& p) {
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end();
}

std::vector<std::string> components_below(const fs::path& root, const fs::path& p) {
  std::vector<std::string> out;
  auto it = p.begin();
  for (auto r = root.begin(); r != root.end(); ++r) ++it;
  for (; it != p.end(); ++it) {
    if (!it->empty()) out.push_back(it->string());
  }
  return out;
}

// Where a symbolic link finally leads, also when its target does not exist
// (the name a create through it would make).
Result<fs::path> follow_link(const fs::path& link, const std::string& object) {
  std::error_code ec;
  fs::path p = fs::canonical(link, ec);
  if (!ec) return p;
  p = link;
  for (int hops = 0; hops < 40; ++hops) {
    fs::path target = fs::read_symlink(p, ec);
    if (ec.value() == ELOOP) break;
    if (ec) return from_errno(ec.value(), object);
    p = fs::weakly_canonical(target.is_absolute() ? target : p.parent_path() / target, ec);
    if (ec) return from_errno(ec.value(), object);
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
  }
  return Error{ErrorCode::io_error, object + ": too many levels of links"};
}

// The host entry of dir that a DOS name stands for: the same name (exact
// match preferred), else one equal but for the case of its letters (the
// bytewise smallest when several are). nullopt when there is none.
Result<std::optional<std::string>> match_entry(const fs::path& dir, const std::string& dos,
                                               const std::string& object) {
  std::string exact = dos_path::host_name(dos);
  struct stat st;
  if (::lstat((dir / exact).c_str(), &st) == 0) return std::optional<std::string>(exact);
  if (errno != ENOENT) return from_errno(errno, object, ErrorCode::path_not_found);

  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return from_errno(errno, object, ErrorCode::path_not_found);
  std::optional<std::string> best;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string shown = dos_path::dos_name(name);
    if (shown == dos) {
      best = std::string(name);
      break;
    }
    if (dos_path::same_name(shown, dos) && (!best || name < *best)) best = std::string(name);
  }
  ::closedir(d);
  return best;
}

}  // namespace

// A DOS path resolved to link-free host components below a drive's root.
struct FileSystem::Located {
  fs::path root;
  std::vector<std::string> host;  // below the root; the last may not exist yet
  // The last name as it stands in its folder, before any link is followed:
  // what a delete removes (a link, not the file it leads to).
  std::vector<std::string> name_folder;
  std::string name;
  std::string dos;  // "C:\TESTER\BIO\Q1.QIZ", for messages
  bool exists = false;
  bool is_dir = false;

  fs::path host_path() const {
    fs::path p = root;
    for (const auto& c : host) p /= c;
    return p;
  }
  const std::string& last() const { return host.back(); }

  // The folder holding the first `count` components, opened by walking from
  // the root without following links. readable: an fd that can be listed
  // and synced (else an O_PATH fd, good only as a base for *at calls).
  Result<Fd> open_folder(std::size_t count, bool readable) const {
    int last_flags = readable ? O_RDONLY : O_PATH;
    Fd dir(::open(root.c_str(), (count == 0 ? last_flags : O_PATH) | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return from_errno(errno, dos, ErrorCode::path_not_found);
    for (std::size_t i = 0; i < count; ++i) {
      int flags = (i + 1 == count ? last_flags : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
      Fd next(retry_eintr([&] { return ::openat(dir.get(), host[i].c_str(), flags); }));
      if (!next) {
        int err = errno;
        struct stat st;
        if (err == ENOTDIR && ::fstatat(dir.get(), host[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode)) {
          err = ELOOP;
        }
        return from_errno(err, dos, ErrorCode::path_not_found);
      }
      dir = std::move(next);
    }
    return dir;
  }
};

struct FileSystem::Listing {
  Located folder;
  struct Entry {
    std::string host;
    DirEntry entry;
  };
  std::vector<Entry> entries;
};

namespace {

std::string drive_text(char letter) { return std::string{letter, ':'}; }

Error no_drive(char letter) { return Error{ErrorCode::no_such_drive, drive_text(letter) + " no such drive"}; }

}  // namespace

FileSystem::FileSystem(const std::map<char, fs::path>& drives, char current) : current_(upper_case(current)) {
  for (const auto& [given, folder] : drives) {
    char letter = upper_case(given);
    std::error_code ec;
    fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root, ec)) {
      setup_errors_.push_back(
          Error{ErrorCode::no_such_drive, drive_text(letter) + " " + folder.string() + ": no such folder"});
      continue;
    }
    drives_[letter] = Drive{root, {}};
  }
}

Status FileSystem::check() const {
  if (!setup_errors_.empty()) return setup_errors_.front();
  if (!has_drive(current_)) return no_drive(current_);
  return ok_status();
}

bool FileSystem::has_drive(char letter) const { return drives_.contains(upper_case(letter)); }

Status FileSystem::set_current_drive(char letter) {
  letter = upper_case(letter);
  if (!has_drive(letter)) return no_drive(letter);
  current_ = letter;
  return ok_status();
}

Result<std::string> FileSystem::current_directory(char drive) const {
  char letter = drive == 0 ? current_ : upper_case(drive);
  auto it = drives_.find(letter);
  if (it == drives_.end()) return no_drive(letter);
  std::vector<std::string> shown;
  for (const auto& c : it->second.cwd) shown.push_back(dos_path::dos_name(c));
  return dos_path::format(letter, shown).substr(2);
}

Result<std::string> FileSystem::full_current_directory(char drive) const {
  char letter = drive == 0 ? current_ : upper_case(drive);
  auto dir = current_directory(letter);
  if (!dir) return dir.error();
  return drive_text(letter) + *dir;
}

Result<FileSystem::Located> FileSystem::locate(std::string_view dos_path, Want want) const {
  auto parsed = dos_path::parse(dos_path, current_);
  if (!parsed) return parsed.error();
  return locate(*parsed, want);
}

Result<FileSystem::Located> FileSystem::locate(const dos_path::Parsed& path, Want want) const {
  auto drive = drives_.find(path.drive);
  if (drive == drives_.end()) return no_drive(path.drive);
  const fs::path& root = drive->second.root;

  std::vector<std::string> cwd;
  for (const auto& c : drive->second.cwd) cwd.push_back(dos_path::dos_name(c));
  std::vector<std::string> names = dos_path::combine(cwd, path);

  Located out;
  out.root = root;
  out.dos = dos_path::format(path.drive, names);
  out.exists = true;
  out.is_dir = true;  // the root, when there are no names

  fs::path dir = root;
  for (std::size_t i = 0; i < names.size(); ++i) {
    bool last = i + 1 == names.size();
    ErrorCode missing = last && want != Want::directory ? ErrorCode::not_found : ErrorCode::path_not_found;
    auto found = match_entry(dir, names[i], out.dos);
    if (!found) return found.error();
    out.name_folder = out.host;
    if (!*found) {
      if (last && want == Want::to_create) {
        out.name = dos_path::host_name(upper_case(names[i]));
        out.host.push_back(out.name);
        out.exists = out.is_dir = false;
        return out;
      }
      return file_error(missing, out.dos);
    }
    out.name = **found;
    fs::path entry = dir / out.name;
    struct stat st;
    if (::lstat(entry.c_str(), &st) != 0) return from_errno(errno, out.dos, missing);
    if (S_ISLNK(st.st_mode)) {
      auto target = follow_link(entry, out.dos);
      if (!target) return target.error();
      if (!within(root, *target)) return file_error(ErrorCode::outside_drive, out.dos);
      out.host = components_below(root, *target);
      dir = *target;
      if (::stat(target->c_str(), &st) != 0) {
        // A link to a name that does not exist: creating through it makes
        // that name, inside the drive.
        if (last && want == Want::to_create && errno == ENOENT && !out.host.empty()) {
          out.exists = out.is_dir = false;
          return out;
        }
        return from_errno(errno, out.dos, missing);
      }
    } else {
      out.host.push_back(**found);
      dir = entry;
    }
    bool is_dir = S_ISDIR(st.st_mode);
    if (!last && !is_dir) return file_error(ErrorCode::path_not_found, out.dos);
    if (last) out.is_dir = is_dir;
  }
  if (want == Want::directory && !out.is_dir) return file_error(ErrorCode::path_not_found, out.dos);
  return out;
}

Status FileSystem::change_directory(std::string_view dos_path) {
  auto parsed = dos_path::parse(dos_path, current_);
  if (!parsed) return parsed.error();
  auto at = locate(*parsed, Want::directory);
  if (!at) return at.error();
  drives_[parsed->drive].cwd = at->host;
  return ok_status();
}

Status FileSystem::make_directory(std::string_view dos_path) {
  auto at = locate(dos_path, Want::to_create);
  if (!at) return at.error();
  if (at->exists || at->host.empty()) return file_error(ErrorCode::already_exists, at->dos);
  auto parent = at->open_folder(at->host.size() - 1, false);
  if (!parent) return parent.error();
  if (::mkdirat(parent->get(), at->last().c_str(), 0777) != 0) return from_errno(errno, at->dos);
  return ok_status();
}

Result<fs::path> FileSystem::resolve(std::string_view dos_path, bool for_create) const {
  auto at = locate(dos_path, for_create ? Want::to_create : Want::existing);
  if (!at) return at.error();
  return at->host_path();
}

Result<File> FileSystem::open(std::string_view dos_path, OpenMode mode) const {
  bool creates = mode == OpenMode::create || mode == OpenMode::append || mode == OpenMode::open_or_create;
  auto at = locate(dos_path, creates ? Want::to_create : Want::existing);
  if (!at) return at.error();
  if (at->is_dir || at->host.empty()) return file_error(ErrorCode::access_denied, at->dos);

  int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  switch (mode) {
    case OpenMode::read: flags |= O_RDONLY; break;
    case OpenMode::read_write: flags |= O_RDWR; break;
    case OpenMode::create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case OpenMode::append: flags |= O_RDWR | O_CREAT | O_APPEND; break;
    case OpenMode::open_or_create: flags |= O_RDWR | O_CREAT; break;
  }
  auto parent = at->open_folder(at->host.size() - 1, false);
  if (!parent) return parent.error();
  // O_NONBLOCK keeps a FIFO planted under a quiz name from hanging the
  // open; it is cleared again once the file is known to be a regular one.
  Fd fd(retry_eintr([&] { return ::openat(parent->get(), at->last().c_str(), flags, 0666); }));
  if (!fd) return from_errno(errno, at->dos);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return from_errno(errno, at->dos);
  if (!S_ISREG(st.st_mode)) return file_error(ErrorCode::access_denied, at->dos);
  if (::fcntl(fd.get(), F_SETFL, flags & O_APPEND) != 0) {
    return from_errno(errno, at->dos);
  }
  return File(fd.release(), at->dos);
}

Result<std::string> FileSystem::read_text(std::string_view dos_path, std::size_t max_bytes) const {
  auto file = open(dos_path, OpenMode::read);
  if (!file) return file.error();
  return file->read_at(0, max_bytes);
}

namespace {

Status write_all(int fd, std::string_view bytes, const std::string& object) {
  return write_fully(bytes, object,
                     [&](std::size_t done) { return ::write(fd, bytes.data() + done, bytes.size() - done); });
}

// Writes the bytes, synced, to a new file in dir and returns the
// temporary name it was given. The file stays unnamed (unnamed_file.h)
// until it is whole, so a kill on the way leaves nothing; only a file
// system without unnamed files gets a named temporary from the start.
Result<std::string> write_temporary(int dir, std::string_view bytes, std::optional<mode_t> mode,
                                    const std::string& object) {
  auto fill = [&](int fd) -> Status {
    if (mode) ::fchmod(fd, *mode);
    if (auto ok = write_all(fd, bytes, object); !ok) return ok;
    if (retry_eintr([&] { return ::fdatasync(fd); }) != 0) return from_errno(errno, object);
    return ok_status();
  };
  if (Fd fd(open_unnamed_file(dir)); fd) {
    if (Status s = fill(fd.get()); !s) return s.error();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string temp = temporary_file_name("VQ", ".$$$");
      if (link_unnamed_file(fd.get(), dir, temp) == 0) return temp;
      if (errno != EEXIST) break;
    }
    // Not to be named this way (no /proc, no hard links): a named one then.
  } else if (!unnamed_files_refused(errno)) {
    return from_errno(errno, object);
  }

  std::string temp;
  Fd fd;
  for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
    temp = temporary_file_name("VQ", ".$$$");
    fd = Fd(retry_eintr([&] {
      return ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }));
    if (!fd && errno != EEXIST) return from_errno(errno, object);
  }
  if (!fd) return from_errno(EEXIST, object);
  Status filled = fill(fd.get());
  if (filled && ::close(fd.release()) != 0) filled = from_errno(errno, object);
  if (!filled) {
    fd.reset();
    ::unlinkat(dir, temp.c_str(), 0);
    return filled.error();
  }
  return temp;
}

}  // namespace

Status FileSystem::write_text(std::string_view dos_path, std::string_view bytes) const {
  auto at = locate(dos_path, Want::to_create);
  if (!at) return at.error();
  if (at->is_dir || at->host.empty()) return file_error(ErrorCode::access_denied, at->dos);
  auto parent = at->open_folder(at->host.size() - 1, true);
  if (!parent) return parent.error();
  int dir = parent->get();

  // The replacement keeps the permissions of the file it replaces.
  struct stat old;
  const bool keep_mode = at->exists && ::fstatat(dir, at->last().c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  auto temp = write_temporary(dir, bytes,
                              keep_mode ? std::optional<mode_t>(old.st_mode & 07777) : std::nullopt, at->dos);
  if (!temp) return temp.error();
  auto discard = [&](Error e) -> Status {
    ::unlinkat(dir, temp->c_str(), 0);
    return e;
  };
  if (::renameat(dir, temp->c_str(), dir, at->last().c_str()) != 0)
    return discard(from_errno(errno, at->dos));
  ::fsync(dir);  // makes the rename itself durable; a failure here loses nothing already promised
  return ok_status();
}

Status FileSystem::remove(std::string_view dos_path) const {
  auto at = locate(dos_path, Want::existing);
  if (!at) return at.error();
  if (at->name.empty()) return file_error(ErrorCode::access_denied, at->dos);
  Located folder = *at;
  folder.host = at->name_folder;
  auto parent = folder.open_folder(folder.host.size(), false);
  if (!parent) return parent.error();
  // A directory gives EISDIR, reported as access denied as DOS does.
  if (::unlinkat(parent->get(), at->name.c_str(), 0) != 0) return from_errno(errno, at->dos);
  return ok_status();
}

Result<FileSystem::Listing> FileSystem::list(std::string_view dos_pattern) const {
  auto parsed = dos_path::parse(dos_pattern, current_, true);
  if (!parsed) return parsed.error();
  // The last component is the mask; a pattern that ends in a separator, or
  // names only a drive, lists everything.
  std::string mask = "*.*";
  bool ends_in_separator = !dos_pattern.empty() && (dos_pattern.back() == '\\' || dos_pattern.back() == '/');
  if (!parsed->components.empty() && !ends_in_separator && parsed->components.back() != "." &&
      parsed->components.back() != "..") {
    mask = parsed->components.back();
    parsed->components.pop_back();
  }
  for (const auto& c : parsed->components) {
    if (c.find_first_of("*?") != std::string::npos) {
      return Error{ErrorCode::bad_name, std::string(dos_pattern) + ": invalid file name"};
    }
  }
  auto folder = locate(*parsed, Want::directory);
  if (!folder) return folder.error();
  auto dir = folder->open_folder(folder->host.size(), true);
  if (!dir) return dir.error();

  Listing out{*folder, {}};
  int dir_fd = ::dup(dir->get());
  if (dir_fd < 0) return from_errno(errno, folder->dos);
  DIR* d = ::fdopendir(dir_fd);
  if (d == nullptr) {
    ::close(dir_fd);
    return from_errno(errno, folder->dos);
  }
  fs::path host_dir = folder->host_path();
  while (dirent* e = ::readdir(d)) {
    std::string host = e->d_name;
    std::string shown = dos_path::dos_name(host);
    if (!dos_path::addressable(shown) || !wildcard_match(mask, shown)) continue;
    struct stat st;
    if (::fstatat(dir->get(), host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      // Links that lead out of the drive, or nowhere, cannot be opened:
      // they are not offered.
      auto target = follow_link(host_dir / host, folder->dos);
      if (!target || !within(folder->root, *target) || ::stat(target->c_str(), &st) != 0) continue;
    }
    out.entries.push_back({host, DirEntry{shown, S_ISDIR(st.st_mode)}});
  }
  ::closedir(d);
  std::sort(out.entries.begin(), out.entries.end(),
            [](const Listing::Entry& a, const Listing::Entry& b) { return a.host < b.host; });
  return out;
}

Result<std::vector<DirEntry>> FileSystem::find(std::string_view dos_pattern) const {
  auto listing = list(dos_pattern);
  if (!listing) return listing.error();
  std::vector<DirEntry> out;
  out.reserve(listing->entries.size());
  for (auto& e : listing->entries) out.push_back(std::move(e.entry));
  return out;
}

Status FileSystem::delete_matching(std::string_view dos_pattern) const {
  auto listing = list(dos_pattern);
  if (!listing) return listing.error();
  auto dir = listing->folder.open_folder(listing->folder.host.size(), false);
  if (!dir) return dir.error();
  // Deletes every file it can and reports the first that it could not.
  Status result = ok_status();
  for (const auto& e : listing->entries) {
    if (e.entry.is_dir) continue;
    if (::unlinkat(dir->get(), e.host.c_str(), 0) != 0 && result.ok()) {
      std::string name = listing->folder.dos;
      if (name.back() != '\\') name += '\\';
      result = from_errno(errno, name + e.entry.name);
    }
  }
  return result;
}

Result<FileSystem::Search> FileSystem::find_first(std::string_view dos_pattern) const {
  auto entries = find(dos_pattern);
  if (!entries) return entries.error();
  Search search;
  search.entries_ = std::move(*entries);
  return search;
}

bool FileSystem::Search::next(DirEntry& out) {
  if (at_ >= entries_.size()) return false;
  out = entries_[at_++];
  return true;
}

}  // namespace velmar::platform

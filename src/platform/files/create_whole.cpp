#include "platform/files/create_whole.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/files/descriptor.h"
#include "platform/files/host_error.h"
#include "platform/files/unnamed_file.h"

namespace velmar::platform {

namespace {

using Step = std::function<Status(WholeFileStep)>;

// Writes the bytes to fd and syncs them, with the fault steps between.
Status write_and_sync(int fd, std::string_view bytes, const std::string& object, const Step& step) {
  if (Status s = step(WholeFileStep::created); !s) return s;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t r = retry_eintr([&] { return ::write(fd, bytes.data() + done, bytes.size() - done); });
    if (r < 0) return host_error(object, "cannot write the file", errno);
    if (r == 0) return host_error(object, "cannot write the file", ENOSPC);
    done += static_cast<std::size_t>(r);
  }
  if (Status s = step(WholeFileStep::written); !s) return s;
  if (retry_eintr([&] { return ::fsync(fd); }) != 0)
    return host_error(object, "cannot write the file", errno);
  return ok_status();
}

// The unnamed file gets its name once whole; whatever fails or kills the
// process before that, the file goes with its descriptor. nullopt: the
// file could not be named this way at all (no /proc, no hard links), and
// the named temporary is to be used.
std::optional<Result<bool>> create_unnamed(const Fd& fd, int dir, const std::string& name,
                                           const std::string& object, std::string_view bytes,
                                           const Step& step) {
  if (Status s = write_and_sync(fd.get(), bytes, object, step); !s) return Result<bool>(s.error());
  if (Status s = step(WholeFileStep::synced); !s) return Result<bool>(s.error());
  if (link_unnamed_file(fd.get(), dir, name) != 0) {
    const int link_error = errno;
    if (link_error == EEXIST) return Result<bool>(false);
    if (link_error == EPERM || link_error == EOPNOTSUPP || link_error == ENOSYS || link_error == ENOENT)
      return std::nullopt;
    return Result<bool>(host_error(object, "cannot create the file", link_error));
  }
  ::fsync(dir);  // makes the new name durable; the file itself already is
  return Result<bool>(true);
}

// The same through a named temporary file, for file systems without unnamed
// files: a kill before the link leaves the temporary behind.
Result<bool> create_named(int dir, const std::string& name, const std::string& object, std::string_view bytes,
                          const Step& step) {
  std::string temp;
  Fd fd;
  for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
    temp = temporary_file_name("VN", ".$$$");
    fd.reset(retry_eintr([&] {
      return ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }));
    if (!fd && errno != EEXIST) return host_error(object, "cannot create the file", errno);
  }
  if (!fd) return host_error(object, "cannot create the file", EEXIST);

  // Whatever fails from here on, the temporary file goes.
  auto discard = [&](Error e) -> Result<bool> {
    fd.reset();
    ::unlinkat(dir, temp.c_str(), 0);
    return e;
  };
  if (Status s = write_and_sync(fd.get(), bytes, object, step); !s) return discard(s.error());
  if (::close(fd.release()) != 0) return discard(host_error(object, "cannot write the file", errno));
  if (Status s = step(WholeFileStep::synced); !s) return discard(s.error());

  // link(2) never replaces a file: of two writers making the file at once
  // one gets EEXIST, and keeps the other's. A file system without hard links
  // gets a rename that refuses to replace a file instead.
  int linked = ::linkat(dir, temp.c_str(), dir, name.c_str(), 0);
  int link_error = errno;
  if (linked != 0 && (link_error == EPERM || link_error == EOPNOTSUPP || link_error == ENOSYS)) {
    linked = ::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE);
    link_error = errno;
  }
  ::unlinkat(dir, temp.c_str(), 0);
  if (linked != 0) {
    if (link_error == EEXIST) return false;
    return host_error(object, "cannot create the file", link_error);
  }
  ::fsync(dir);  // makes the new name durable; the file itself already is
  return true;
}

}  // namespace

Result<bool> create_file_whole(const FileSystem& files, std::string_view dos_path, std::string_view bytes,
                               const WholeFileFault& fault) {
  auto host = files.resolve(dos_path, true);
  if (!host) return host.error();
  const std::string object(dos_path);
  const std::string folder = host->parent_path().empty() ? std::string(".") : host->parent_path().string();
  const std::string name = host->filename().string();
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return host_error(object, "cannot open the folder", errno, ErrorCode::path_not_found);
  const Step step = [&](WholeFileStep s) { return fault ? fault(s) : ok_status(); };

  if (step(WholeFileStep::opening_unnamed)) {
    Fd fd(open_unnamed_file(dir.get()));
    if (!fd && !unnamed_files_refused(errno)) return host_error(object, "cannot create the file", errno);
    if (fd) {
      if (auto made = create_unnamed(fd, dir.get(), name, object, bytes, step)) return *made;
    }
  }
  return create_named(dir.get(), name, object, bytes, step);
}

}  // namespace velmar::platform

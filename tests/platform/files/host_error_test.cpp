/*
 * Checks that an errno value becomes an Error with the matching code and a message of path, action
 * and strerror text joined by colons.
 */
#include "platform/files/host_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace velmar::platform {
namespace {

TEST(HostError, NamesTheObjectAndMapsTheSystemError) {
  struct Case {
    int err;
    ErrorCode code;
  };
  for (auto c : {Case{ENOENT, ErrorCode::not_found}, Case{EACCES, ErrorCode::access_denied},
                 Case{EPERM, ErrorCode::access_denied}, Case{EROFS, ErrorCode::access_denied},
                 Case{ENOSPC, ErrorCode::disk_full}, Case{EDQUOT, ErrorCode::disk_full},
                 Case{EIO, ErrorCode::io_error}, Case{EISDIR, ErrorCode::access_denied}}) {
    Error e = host_error("/etc/x.toml", "cannot write", c.err);
    EXPECT_EQ(e.code, c.code) << c.err;
    EXPECT_EQ(e.message, std::string("/etc/x.toml: cannot write: ") + std::strerror(c.err));
  }
  // The optional fourth argument takes the place of the code ENOENT would otherwise give:
  // path_not_found here, not_found in the table above.
  EXPECT_EQ(host_error("f", "cannot read", ENOENT, ErrorCode::path_not_found).code,
            ErrorCode::path_not_found);
}

}  // namespace
}  // namespace velmar::platform

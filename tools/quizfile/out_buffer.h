// Output made in a fixed buffer and handed to a stream in large pieces. A
// listing of 32,000 attempts runs to some 90 MB: made in one string it
// doubles the memory, and through the stream a few bytes at a time it costs
// more than the rest of the work. A writer asks for room for the most one
// piece (a record) can take and then writes with plain pointers.
#pragma once

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string_view>
#include <vector>

namespace velmar::tools {

class OutBuffer {
 public:
  explicit OutBuffer(std::ostream& out, std::size_t size = std::size_t{1} << 20) : out_(out), buffer_(size) {}
  ~OutBuffer() { flush(); }
  OutBuffer(const OutBuffer&) = delete;
  OutBuffer& operator=(const OutBuffer&) = delete;

  // Where to write at least n more bytes; hand the end back with done().
  char* room(std::size_t n) {
    if (buffer_.size() - used_ < n) {
      flush();
      if (buffer_.size() < n) buffer_.resize(n);
    }
    return buffer_.data() + used_;
  }
  void done(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

  void put(std::string_view s) {
    char* p = room(s.size());
    std::memcpy(p, s.data(), s.size());
    done(p + s.size());
  }

  void flush() {
    if (used_ > 0) out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
    used_ = 0;
  }

 private:
  std::ostream& out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace velmar::tools

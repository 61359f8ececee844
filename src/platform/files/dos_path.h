// The text side of DOS paths: splitting "C:\TESTER\BIO\Q1.QIZ" into a drive
// and components, applying "." and "..", comparing names the way DOS does
// (ASCII letters without regard to case) and translating between the code
// page 437 names the program uses and the UTF-8 names the host stores.
// Nothing here touches the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace velmar::platform::dos_path {

struct Parsed {
  char drive = 0;         // upper-case letter; the current drive when the path names none
  bool absolute = false;  // began with "\" (or "/") after the drive
  // As written without their trailing blanks, "." and ".." included, empty
  // (or blank) ones dropped.
  std::vector<std::string> components;
};

// Splits a path. Control characters (and ":" outside the drive prefix) make
// it a bad_name; with allow_wildcards false so do "*" and "?".
Result<Parsed> parse(std::string_view path, char current_drive, bool allow_wildcards = false);

// Appends the components of a relative path to a directory (or replaces it
// with those of an absolute one), applying "." and "..". ".." at the root
// stays at the root, as DOS does.
std::vector<std::string> combine(const std::vector<std::string>& directory, const Parsed& path);

// "C:\TESTER\BIO" (or "C:\" for the root), the names upper-cased.
std::string format(char drive, const std::vector<std::string>& components);

// ASCII letters without case, and without the blanks at the end (as DOS
// reads names: a host folder "BIO " is found as BIO).
bool same_name(std::string_view a, std::string_view b);

// The program's form of a host name: UTF-8 decoded into code page 437 when
// every character has a printable place there, else the host's bytes as
// they are (so that the name still leads back to the same file).
std::string dos_name(std::string_view host_name);
// The host name to create for a program name: code page 437 as UTF-8.
std::string host_name(std::string_view dos_name);

// Whether a host name can be shown and addressed as one DOS component.
bool addressable(std::string_view dos_name);

}  // namespace velmar::platform::dos_path

// An XML file read into a tree of elements with their line numbers, by
// expat. Made for files from other programs (question banks), so nothing
// outside the file is ever read: a file that declares entities is refused
// (that is what an entity bomb or an external entity needs), and an entity
// the file uses without defining it is refused too rather than looked up.
// The character references and the five predefined entities (&amp; and
// the like) are decoded as usual.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace velmar::tools {

struct XmlElement {
  std::string name;
  int line = 0;  // of its start tag
  std::vector<std::pair<std::string, std::string>> attributes;
  // The character data directly inside the element (CDATA sections
  // included), in UTF-8 whatever the file's encoding.
  std::string text;
  std::vector<XmlElement> children;

  // The first child of that name, or nullptr.
  const XmlElement* child(std::string_view child_name) const;
  // The attribute's value, or "" when it is missing.
  std::string attribute(std::string_view attribute_name) const;
};

// Elements may nest this deep; a deeper file is refused (the tree would
// take the stack with it).
inline constexpr int kMaxXmlDepth = 128;

// The file's root element. The error names `label`, the line and what is
// wrong: "bank.xml:12: not well-formed XML: mismatched tag".
platform::Result<XmlElement> read_xml(std::string_view bytes, std::string_view label);

}  // namespace velmar::tools

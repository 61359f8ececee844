#include "quizfile/xml_tree.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace velmar::tools {

namespace {

// What the handlers build: the open elements, innermost last, and the
// first problem a handler found (it stops the parser).
struct Builder {
  XML_Parser parser = nullptr;
  std::vector<XmlElement> open;
  XmlElement root;
  bool has_root = false;
  int problem_line = 0;
  std::string problem;

  int line() const { return static_cast<int>(XML_GetCurrentLineNumber(parser)); }

  void refuse(std::string what) {
    if (problem.empty()) {
      problem_line = line();
      problem = std::move(what);
    }
    XML_StopParser(parser, XML_FALSE);
  }
};

Builder& builder_of(void* data) { return *static_cast<Builder*>(data); }

void start_element(void* data, const XML_Char* name, const XML_Char** attributes) {
  Builder& b = builder_of(data);
  if (static_cast<int>(b.open.size()) >= kMaxXmlDepth)
    return b.refuse("elements nested more than " + std::to_string(kMaxXmlDepth) + " deep");
  XmlElement e;
  e.name = name;
  e.line = b.line();
  for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
    e.attributes.emplace_back(attributes[i], attributes[i + 1]);
  b.open.push_back(std::move(e));
}

void end_element(void* data, const XML_Char* /*name*/) {
  Builder& b = builder_of(data);
  if (b.open.empty()) return;
  XmlElement done = std::move(b.open.back());
  b.open.pop_back();
  if (!b.open.empty()) {
    b.open.back().children.push_back(std::move(done));
  } else {
    b.root = std::move(done);
    b.has_root = true;
  }
}

void character_data(void* data, const XML_Char* s, int length) {
  Builder& b = builder_of(data);
  if (!b.open.empty()) b.open.back().text.append(s, static_cast<std::size_t>(length));
}

// Any entity declaration, general or parameter, internal or external.
void entity_declaration(void* data, const XML_Char* name, int /*parameter*/, const XML_Char* /*value*/,
                        int /*value_length*/, const XML_Char* /*base*/, const XML_Char* /*system_id*/,
                        const XML_Char* /*public_id*/, const XML_Char* /*notation*/) {
  builder_of(data).refuse(std::string("the file declares the entity ") + name +
                          "; entity declarations are not read");
}

// An entity used but not declared in the file, which expat lets through
// when the file names an external DTD that might declare it.
void skipped_entity(void* data, const XML_Char* name, int /*parameter*/) {
  builder_of(data).refuse(std::string("the entity &") + name +
                          "; is not defined in the file (nothing outside the file is read)");
}

struct FreeParser {
  void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

}  // namespace

const XmlElement* XmlElement::child(std::string_view child_name) const {
  auto it = std::find_if(children.begin(), children.end(),
                         [&](const XmlElement& c) { return c.name == child_name; });
  return it == children.end() ? nullptr : &*it;
}

std::string XmlElement::attribute(std::string_view attribute_name) const {
  for (const auto& [name, value] : attributes)
    if (name == attribute_name) return value;
  return {};
}

platform::Result<XmlElement> read_xml(std::string_view bytes, std::string_view label) {
  // nullptr: the encoding the file declares (UTF-8 when it declares none).
  std::unique_ptr<std::remove_pointer_t<XML_Parser>, FreeParser> parser(XML_ParserCreate(nullptr));
  if (!parser) return platform::Error{platform::ErrorCode::io_error, std::string(label) + ": out of memory"};
  Builder b;
  b.parser = parser.get();
  XML_SetUserData(b.parser, &b);
  XML_SetElementHandler(b.parser, start_element, end_element);
  XML_SetCharacterDataHandler(b.parser, character_data);
  XML_SetEntityDeclHandler(b.parser, entity_declaration);
  XML_SetSkippedEntityHandler(b.parser, skipped_entity);
  // No external DTD or parameter entity is ever parsed (expat's default,
  // said here because it is what keeps files and the network out).
  XML_SetParamEntityParsing(b.parser, XML_PARAM_ENTITY_PARSING_NEVER);

  // XML_Parse takes an int length: a larger file goes in parts.
  constexpr std::size_t kPart = std::size_t{1} << 30;
  bool parsed = true;
  do {
    const std::size_t n = std::min(bytes.size(), kPart);
    const bool last = n == bytes.size();
    parsed =
        XML_Parse(b.parser, bytes.data(), static_cast<int>(n), last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
    bytes.remove_prefix(n);
    if (last) break;
  } while (parsed);

  auto error = [&](int line, const std::string& what) {
    return platform::Error{platform::ErrorCode::bad_record,
                           std::string(label) + ":" + std::to_string(line) + ": " + what};
  };
  if (!b.problem.empty()) return error(b.problem_line, b.problem);
  if (!parsed || !b.has_root) {
    return error(static_cast<int>(XML_GetCurrentLineNumber(b.parser)),
                 std::string("not well-formed XML: ") + XML_ErrorString(XML_GetErrorCode(b.parser)));
  }
  return std::move(b.root);
}

}  // namespace velmar::tools

#include "platform/files/dos_path.h"

#include <gtest/gtest.h>

#include "platform/files/file_system.h"

namespace velmar::platform {
namespace {

TEST(WildcardMatchTest, DosPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "BIOLOGY.QIZ", true},
      {"*.*", "README", true},  // no extension still matches *.*
      {"*", "A.B.C", true},
      {"*.QIZ", "BIOLOGY.QIZ", true},
      {"*.QIZ", "biology.qiz", true},  // letters without case
      {"*.qiz", "BIOLOGY.QIZ", true},
      {"*.QIZ", "BIOLOGY.QIZX", false},
      {"*.QIZ", "QIZ", false},
      {"*.QIZ", "A.SCR", false},
      {"Z*.XQZ", "ZABCDEFG.XQZ", true},
      {"Z*.XQZ", "Z.XQZ", true},
      {"Z*.XQZ", "AZ.XQZ", false},
      {"?????.TXT", "NOTES.TXT", true},
      {"?????.TXT", "NOTE.TXT", false},
      {"BIO.*", "BIO", true},  // "NAME.*" also takes the bare name
      {"BIO.*", "BIOLOGY", false},
      {"*.", "README", true},  // "*." takes only names without a dot
      {"*.", "NOTES.TXT", false},
      {"*A*B*", "XXAYYBZZ", true},  // backtracking over several stars
      {"*A*B", "XXAYYBZZ", false},
      {"\x82*", "\x82T\x82.TXT", true},  // code page 437 bytes compare as they are
      {"\x82*", "\x90T.TXT", false},     // and are not case-folded
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

TEST(DosPathTest, ParsesDrivesSeparatorsAndDots) {
  auto p = dos_path::parse("d:\\TESTER/bio\\\\..\\.\\Q1.QIZ", 'C');
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->drive, 'D');
  EXPECT_TRUE(p->absolute);
  EXPECT_EQ(p->components, (std::vector<std::string>{"TESTER", "bio", "..", ".", "Q1.QIZ"}));
  EXPECT_EQ(dos_path::combine({"OLD"}, *p), (std::vector<std::string>{"TESTER", "Q1.QIZ"}));

  auto rel = dos_path::parse("..\\..\\..\\X", 'C');
  ASSERT_TRUE(rel.ok());
  EXPECT_EQ(rel->drive, 'C');
  EXPECT_FALSE(rel->absolute);
  // ".." at the root stays at the root.
  EXPECT_EQ(dos_path::combine({"TESTER"}, *rel), (std::vector<std::string>{"X"}));

  auto drive_only = dos_path::parse("B:", 'C');
  ASSERT_TRUE(drive_only.ok());
  EXPECT_EQ(drive_only->drive, 'B');
  EXPECT_TRUE(drive_only->components.empty());
  EXPECT_EQ(dos_path::format('B', {}), "B:\\");
  EXPECT_EQ(dos_path::format('C', {"tester", "Bio"}), "C:\\TESTER\\BIO");
}

// DOS ignores the blanks at the end of each name of a path.
TEST(DosPathTest, TrailingBlanksOfEachNameAreIgnored) {
  struct Case {
    const char* path;
    std::vector<std::string> components;
  };
  const Case cases[] = {
      {"C:BIOLOGY \\CELLS.QIZ  ", {"BIOLOGY", "CELLS.QIZ"}},
      {"\\TESTER   \\ \\BIO", {"TESTER", "BIO"}},  // an all-blank name goes like an empty one
      {" LEAD", {" LEAD"}},                        // leading blanks are part of the name
      {"A B \\C", {"A B", "C"}},
  };
  for (const auto& c : cases) {
    auto p = dos_path::parse(c.path, 'C');
    ASSERT_TRUE(p.ok()) << c.path;
    EXPECT_EQ(p->components, c.components) << c.path;
  }
  EXPECT_TRUE(dos_path::same_name("BIO ", "bio"));
  EXPECT_TRUE(dos_path::same_name("bio", "BIO   "));
  EXPECT_FALSE(dos_path::same_name(" BIO", "BIO"));
}

TEST(DosPathTest, RejectsNamesTheHostMustNotSee) {
  const std::string bad[] = {
      std::string("A\0B", 3), "A\001B", "TAB\tNAME", "DEL\x7F", "A\\B:C", "1:\\X", "*.QIZ", "Q?.QIZ",
  };
  for (const auto& path : bad) {
    auto p = dos_path::parse(path, 'C');
    ASSERT_FALSE(p.ok()) << path;
    EXPECT_EQ(p.error().code, ErrorCode::bad_name) << path;
  }
  EXPECT_TRUE(dos_path::parse("*.QIZ", 'C', true).ok());
}

TEST(DosPathTest, HostNamesTranslateBetweenUtf8AndCodePage437) {
  // "café.txt" as UTF-8 is shown as code page 437 (é = 0x82) and leads back.
  EXPECT_EQ(dos_path::dos_name("caf\xC3\xA9.txt"), "caf\x82.txt");
  EXPECT_EQ(dos_path::host_name("CAF\x82.TXT"), "CAF\xC3\xA9.TXT");
  // Bytes that are not UTF-8, and characters the code page lacks or has only
  // among its control codes (U+263A is the PC's 0x01), stay the host's bytes.
  for (std::string host : {"\xFF\xFE.QIZ", "\xE6\x97\xA5.QIZ", "\xE2\x98\xBA.QIZ", "\xC3", "\xC0\xAF"}) {
    EXPECT_EQ(dos_path::dos_name(host), host);
  }
  EXPECT_FALSE(dos_path::addressable("A\x01"));
  EXPECT_FALSE(dos_path::addressable("A\\B"));
  EXPECT_TRUE(dos_path::addressable("My Course"));
}

}  // namespace
}  // namespace velmar::platform

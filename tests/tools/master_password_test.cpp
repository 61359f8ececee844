/*
 * Checks how the master password is stored in a TOML settings file, matched against typed entries,
 * replaced and cleared, and how the path of that file is chosen. Most tests write a settings file
 * into a temporary folder, set or clear the password, and then look both at the raw text of the
 * file and at what still matches. Entries are trimmed and compared without regard to case, and
 * only an Argon2id hash reaches the file. Everything else in the file has to survive each change.
 */
#include "settings/master_password.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/temp_folder.h"
#include "settings/settings.h"

namespace velmar::quiz {
namespace {

using platform::testing::TempFolder;

mode_t file_mode(const std::filesystem::path& p) {
  // Zeroed first, so a path that can't be read gives mode 0, which equals none of the expected
  // modes.
  struct stat st {};
  ::stat(p.c_str(), &st);
  // The mask drops the file type bits and keeps the permissions for owner, group and others.
  return st.st_mode & 0777;
}

TEST(MasterPassword, NothingMatchesWithoutAPassword) {
  TempFolder dir;
  // A missing file is not an error: load succeeds and gives an object with no password set.
  auto missing = MasterPassword::load(dir / "none.toml");
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE(missing->is_set());
  // The empty entry matters most: with no password set it must not count as equal to "nothing
  // stored".
  for (const char* entry : {"", " ", "ABCDEF"}) EXPECT_FALSE(missing->matches(entry)) << entry;

  auto other_keys = dir.write("other.toml", "printer = 3\n");
  EXPECT_FALSE(master_password_matches(other_keys, ""));
  EXPECT_FALSE(MasterPassword{}.matches(""));
}

TEST(MasterPassword, SetStoresOnlyAHashAndMatchesTheNormalizedEntry) {
  TempFolder dir;
  auto settings = dir / "etc" / "settings.toml";  // the folder is created too
  ASSERT_TRUE(set_master_password(settings, "  Kestrel ").ok());

  std::string stored = TempFolder::read(settings);
  // Both the normalized and the typed spelling are looked for, since either would give the
  // password away.
  EXPECT_EQ(stored.find("KESTREL"), std::string::npos);
  EXPECT_EQ(stored.find("Kestrel"), std::string::npos);
  EXPECT_NE(stored.find("master_password_hash = '$argon2id$"), std::string::npos) << stored;
  EXPECT_EQ(file_mode(settings), 0644u);

  auto mp = MasterPassword::load(settings);
  ASSERT_TRUE(mp.ok());
  ASSERT_TRUE(mp->is_set());
  // Blanks at the ends and letter case are ignored, but a blank inside counts. KESTRELS has 8
  // characters, which is still an allowed length, so it fails on its content and not on its size.
  struct Case {
    const char* typed;
    bool matches;
  } cases[] = {
      {"KESTREL", true},   {"kestrel", true}, {"  KeStReL  ", true}, {"KESTRE", false},
      {"KESTRELS", false}, {"", false},       {"K ESTREL", false},
  };
  for (const auto& c : cases) EXPECT_EQ(mp->matches(c.typed), c.matches) << "'" << c.typed << "'";
}

TEST(MasterPassword, SetKeepsOtherKeysAndTheModeAndClearRemovesOnlyTheHash) {
  TempFolder dir;
  // The file ends inside the [site] table. In TOML a key written after that header would belong to
  // the table, so the hash has to go in before it to be found at the top level.
  auto settings = dir.write("settings.toml", "colour = true\n[site]\nname = \"Lab 4\"\n");
  ::chmod(settings.c_str(), 0600);
  ASSERT_TRUE(set_master_password(settings, "first").ok());
  ASSERT_TRUE(set_master_password(settings, "second").ok());  // replaces the first
  // An existing file keeps its own mode; 0644 is for a newly created one.
  EXPECT_EQ(file_mode(settings), 0600u);
  EXPECT_FALSE(master_password_matches(settings, "FIRST"));
  EXPECT_TRUE(master_password_matches(settings, "SECOND"));

  ASSERT_TRUE(clear_master_password(settings).ok());
  std::string text = TempFolder::read(settings);
  EXPECT_EQ(text.find("master_password_hash"), std::string::npos);
  EXPECT_NE(text.find("colour = true"), std::string::npos);
  EXPECT_NE(text.find("Lab 4"), std::string::npos);
  EXPECT_FALSE(master_password_matches(settings, "SECOND"));

  EXPECT_TRUE(clear_master_password(settings).ok());  // nothing left to clear
  EXPECT_TRUE(clear_master_password(dir / "missing.toml").ok());
  // Clearing a file that doesn't exist succeeds without creating it.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.toml"));
}

TEST(MasterPassword, RefusesUnusablePasswordsAndBrokenFiles) {
  TempFolder dir;
  auto settings = dir / "settings.toml";
  // Nothing, only blanks (nothing once trimmed), nine characters where eight is the limit, and a
  // tab inside the text.
  for (const char* bad : {"", "   ", "NINECHARS", "TAB\tX"}) {
    EXPECT_FALSE(master_password_problem(bad).empty()) << bad;
    EXPECT_FALSE(set_master_password(settings, bad).ok()) << bad;
  }
  // Ten characters as typed but eight after trimming, so the length is measured on the trimmed
  // text.
  EXPECT_TRUE(master_password_problem(" EIGHTCHR ").empty());
  // The refused passwords above were all tried on this path, and none may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(settings));

  auto broken = dir.write("broken.toml", "master_password_hash = \n");
  auto loaded = MasterPassword::load(broken);
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().message.find("broken.toml:1"), std::string::npos) << loaded.error().message;
  EXPECT_FALSE(set_master_password(broken, "ABC").ok());  // a file it cannot read is not overwritten
  EXPECT_EQ(TempFolder::read(broken), "master_password_hash = \n");

  auto wrong_type = dir.write("number.toml", "master_password_hash = 12\n");
  // A number in place of a text is an error and is not read as "no password set"; nor does the
  // entry "12" match it.
  EXPECT_FALSE(MasterPassword::load(wrong_type).ok());
  EXPECT_FALSE(master_password_matches(wrong_type, "12"));
}

// Setting and clearing the password change only the hash's line: the
// administrator's comments, blank lines, other keys and line breaks stay,
// and clearing after setting gives the file back byte for byte.
TEST(MasterPassword, SetAndClearChangeOnlyTheHashLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string hash_after;  // the text the hash line follows once set
  } cases[] = {
      {"after its commented example",
       "# Settings\n\n# The printer.\nprinter = \"lp\"\n\n# The master password:\n"
       "#master_password_hash = \"$argon2id$...\"\n\n# The end.\n",
       "#master_password_hash = \"$argon2id$...\"\n"},
      {"before the first table", "# top\ncolour = true # why\n\n[site]\nname = \"Lab 4\"\n", "\n"},
      {"at the end of a file without a last break", "# only a comment", "# only a comment\n"},
      {"with the file's CRLF breaks", "# dos\r\nprinter = \"lp\"\r\n", "printer = \"lp\"\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    auto settings = dir.write("settings.toml", c.text);
    ASSERT_TRUE(set_master_password(settings, "first").ok());
    const std::string once = TempFolder::read(settings);
    const std::size_t at = once.find("master_password_hash = '$argon2");
    ASSERT_NE(at, std::string::npos) << once;
    // Keeps the unsigned subtraction on the next line from wrapping when the hash line stands too
    // near the start.
    ASSERT_GE(at, c.hash_after.size());
    EXPECT_EQ(once.substr(at - c.hash_after.size(), c.hash_after.size()), c.hash_after) << once;
    // One past the line feed, so cutting from at to end removes the whole line, including the
    // carriage return in the CRLF case.
    const std::size_t end = once.find('\n', at) + 1;
    // Without the hash line the file is the old text again, except that a last line without a
    // break gets one: "# only a comment" gains a line feed so the hash can start on its own line.
    EXPECT_EQ(once.substr(0, at) + once.substr(end), c.text + (c.text.back() == '\n' ? "" : "\n")) << once;

    // A second password replaces the line where it stands.
    ASSERT_TRUE(set_master_password(settings, "second").ok());
    const std::string twice = TempFolder::read(settings);
    EXPECT_EQ(twice.substr(0, at), once.substr(0, at));
    // The end of the line is searched for again, as the new line need not be as long as the first.
    EXPECT_EQ(twice.substr(twice.find('\n', at) + 1), once.substr(end));
    EXPECT_TRUE(master_password_matches(settings, "SECOND"));

    ASSERT_TRUE(clear_master_password(settings).ok());
    // Clearing does not take back the line break that was added to an unfinished last line.
    EXPECT_EQ(TempFolder::read(settings), c.text + (c.text.back() == '\n' ? "" : "\n"));
  }
}

// A hash set by hand over several lines (a multi-line text) is replaced as
// a whole; the lines around it stay.
TEST(MasterPassword, AHashOverSeveralLinesIsReplacedWhole) {
  TempFolder dir;
  auto settings = dir.write("settings.toml", "a = 1\nmaster_password_hash = \"\"\"\nold\n\"\"\"\nb = 2\n");
  ASSERT_TRUE(set_master_password(settings, "new").ok());
  const std::string text = TempFolder::read(settings);
  EXPECT_TRUE(text.starts_with("a = 1\nmaster_password_hash = '$argon2")) << text;
  // The closing quote is followed directly by the next key, so no line of the old multi-line text
  // is left between them.
  EXPECT_TRUE(text.ends_with("'\nb = 2\n")) << text;
  EXPECT_EQ(text.find("old"), std::string::npos);
  ASSERT_TRUE(clear_master_password(settings).ok());
  EXPECT_EQ(TempFolder::read(settings), "a = 1\nb = 2\n");
}

TEST(MasterPassword, SettingsPathPrefersTheOptionThenTheEnvironment) {
  const char* saved = std::getenv("VELMAR_CONFIG");
  // Copied at once, because the setenv and unsetenv calls below may invalidate the pointer from
  // getenv.
  std::string saved_value = saved ? saved : "";
  ::unsetenv("VELMAR_CONFIG");
  EXPECT_EQ(settings_path(), "/etc/velmar-quiz/settings.toml");
  ::setenv("VELMAR_CONFIG", "/tmp/v.toml", 1);
  EXPECT_EQ(settings_path(), "/tmp/v.toml");
  // The variable is still set here, so this shows that the given path wins over it.
  EXPECT_EQ(settings_path("/x/given.toml"), "/x/given.toml");
  // The pointer is only tested for null, which tells a variable that was unset from one that was
  // set but empty; the value comes from the copy.
  if (saved)
    ::setenv("VELMAR_CONFIG", saved_value.c_str(), 1);
  else
    ::unsetenv("VELMAR_CONFIG");
}

}  // namespace
}  // namespace velmar::quiz

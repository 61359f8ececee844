/*
 * Checks the two stages of reading the command line. parse_options takes the dashed options out of
 * the arguments and joins the other words into command_line; switch_value and has_switch then look
 * for names such as "F:" in a line of that form. Tables of cases cover the rules, and refused
 * arguments must come back as an error with a message.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

TEST(SwitchValue, TakesTwentyCapitalsAfterTheFirstSwitchTrimmedAndCutAtSlash) {
  struct Case {
    const char* line;
    const char* name;
    const char* value;
  };
  // A value runs to the slash or the end of the line, so a blank inside it does not end it:
  // "xT:A.TXT T:B.TXT" keeps its second "T:".
  const Case cases[] = {
      {"F:biology", "F:", "BIOLOGY"},
      {"  f:  Bio  ", "F:", "BIO"},
      {"T:INFO.TXT/F:BIOLOGY", "T:", "INFO.TXT"},
      {"T:INFO.TXT/F:BIOLOGY", "F:", "BIOLOGY"},
      {"F:BIO/T:X.TXT", "F:", "BIO"},
      {"xT:A.TXT T:B.TXT", "T:", "A.TXT T:B.TXT"},                     // the first "T:" wherever it stands
      {"F:ABCDEFGHIJKLMNOPQRSTUVWXYZ", "F:", "ABCDEFGHIJKLMNOPQRST"},  // 20 characters
      {"F:", "F:", ""},
      {"T:INFO.TXT", "F:", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(switch_value(c.line, c.name), c.value) << c.line << " " << c.name;
  }
  // switch_value gives "" both for a bare "F:" and for a missing one; has_switch looks for the
  // name itself.
  EXPECT_TRUE(has_switch("f:bio", "F:"));
  EXPECT_FALSE(has_switch("BIO", "F:"));
}

TEST(ParseOptions, ReadsDrivesFlagsPrinterAndJoinsTheWords) {
  auto parsed =
      parse_options({"--drive", "c=/srv/quiz", "--drive=D=/mnt/d", "--mono", "T:INFO.TXT", "--single-page",
                     "--no-pictures", "--printer", "device:/dev/lp0", "--config", "/etc/q.toml", "F:BIO"});
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  const Options& o = *parsed;
  ASSERT_EQ(o.drives.size(), 2u);
  EXPECT_EQ(o.drives[0].first, 'C');
  EXPECT_EQ(o.drives[0].second, "/srv/quiz");
  EXPECT_EQ(o.drives[1].first, 'D');
  EXPECT_TRUE(o.mono);
  EXPECT_TRUE(o.single_page);
  EXPECT_TRUE(o.no_pictures);
  EXPECT_EQ(o.printer, "device:/dev/lp0");
  EXPECT_EQ(o.config, "/etc/q.toml");
  // The two words stood apart among the options, yet are joined in order with one blank.
  EXPECT_EQ(o.command_line, "T:INFO.TXT F:BIO");
  EXPECT_EQ(parse_options({"--config=my.toml"})->config, "my.toml");
  EXPECT_EQ(o.charset, std::nullopt);
  EXPECT_EQ(parse_options({"--charset", "acs"})->charset, platform::Charset::acs);
  EXPECT_EQ(parse_options({"--charset=UTF-8"})->charset, platform::Charset::utf8);
  EXPECT_EQ(parse_options({"--charset=ascii"})->charset, platform::Charset::ascii);

  auto plain = parse_options({});
  ASSERT_TRUE(plain.ok());
  EXPECT_TRUE(plain->drives.empty());
  EXPECT_EQ(plain->printer, "");
  EXPECT_EQ(plain->config, "");
  EXPECT_FALSE(plain->no_pictures);
  EXPECT_EQ(plain->command_line, "");

  auto after_dashes = parse_options({"--", "--mono"});
  ASSERT_TRUE(after_dashes.ok());
  EXPECT_FALSE(after_dashes->mono);
  EXPECT_EQ(after_dashes->command_line, "--mono");
}

TEST(ParseOptions, RefusesBadOptionsWithAMessage) {
  // A drive needs a single letter and a folder, and C and c count as the same drive.
  const std::vector<std::vector<std::string>> bad = {
      {"--colour"},        {"--drive"},       {"--drive", "CC=/x"},
      {"--drive", "1=/x"}, {"--drive", "C="}, {"--drive", "C=/a", "--drive", "c=/b"},
      {"--printer"},       {"--mono=yes"},    {"--config"},
      {"--config="},       {"--charset"},     {"--charset", "latin1"},
  };
  for (const auto& args : bad) {
    auto parsed = parse_options(args);
    EXPECT_FALSE(parsed.ok()) << args[0];
    // EXPECT_FALSE does not stop the test, so error() is read only after a refusal.
    if (!parsed.ok()) {
      EXPECT_FALSE(parsed.error().message.empty());
    }
  }
}

}  // namespace
}  // namespace velmar

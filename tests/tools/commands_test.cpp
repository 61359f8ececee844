// The velmar-quizfile command line, run on files in a temporary folder.
#include <gtest/gtest.h>

#include <sstream>

#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/record_source.h"
#include "quizfile/command_support.h"
#include "quizfile/commands.h"
#include "quizfile/quiz_source.h"
#include "settings/master_password.h"
#include "tools/source_fixture.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;

// Runs the command line in the test process and compares its exit code, its two output streams and
// the files it leaves behind. Tests write their input to a temporary folder and pass the arguments
// to run(), which hands string streams to run_quizfile and returns what was printed as an Outcome.
// Tests that change a quiz compare the file byte for byte with one built directly from an
// equivalent source. The option test calls parse_args itself, without running a command.
struct Outcome {
  int code = 0;
  std::string out, err;
};

// Without secrets the command is told that there is no terminal and reads the input text. With
// secrets it is told that there is one, and each prompt takes the next entry.
Outcome run(const std::vector<std::string>& args, const std::string& input = "",
            std::vector<std::string> secrets = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  std::size_t next = 0;
  CommandIo io{in, out, err, !secrets.empty(), [&](const std::string&) -> std::optional<std::string> {
                 // Once the secrets run out a prompt gets no value, so a command that asks too
                 // often sees a failed entry instead of reading past the end.
                 if (next >= secrets.size()) return std::nullopt;
                 return secrets[next++];
               }};
  Outcome r;
  r.code = run_quizfile(args, io);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// An empty part is found in every string, so an expected text must not be empty or the check
// proves nothing.
bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

TEST(Commands, BuildCheckAndShowAQuiz) {
  TempFolder dir;
  // Inside velmar::tools the plain name testing means velmar::testing, where the fixtures are.
  // Google Test's own functions therefore need the leading :: as in ::testing::PrintToString.
  auto source = testing::write_full_source(dir);
  const std::string qiz = (dir / "CELLS.QIZ").string();
  Outcome built = run({"build", source.string(), "-o", qiz});
  ASSERT_EQ(built.code, kExitOk) << built.err;
  EXPECT_EQ(built.out, qiz + ": 4 questions, small record format, " +
                           std::to_string(std::filesystem::file_size(qiz)) + " bytes\n");
  EXPECT_EQ(built.err, "");

  Outcome checked = run({"check", qiz});
  EXPECT_EQ(checked.code, kExitOk);
  EXPECT_EQ(checked.out, qiz + ": no problems found\n");

  Outcome shown = run({"show", qiz, "-o", (dir / "shown.toml").string()});
  ASSERT_EQ(shown.code, kExitOk) << shown.err;
  // The source that show wrote is built again, and the two quiz files must agree in every byte.
  // Anything show dropped or changed that the file stores would turn up here.
  ASSERT_EQ(run({"build", (dir / "shown.toml").string(), "-o", (dir / "AGAIN.QIZ").string()}).code, kExitOk);
  EXPECT_EQ(TempFolder::read(dir / "AGAIN.QIZ"), TempFolder::read(qiz));
}

TEST(Commands, CheckReportsAFileLongerThanItsRecordsNeed) {
  TempFolder dir;
  auto source = testing::write_full_source(dir);
  const std::string qiz = (dir / "CELLS.QIZ").string();
  ASSERT_EQ(run({"build", source.string(), "-o", qiz}).code, kExitOk);
  const std::string bytes = TempFolder::read(qiz);
  // A spare copy left after the pictures, or one stray byte.
  for (std::size_t extra : {bytes.size(), std::size_t{1}}) {
    // The extra bytes are added to the original contents, not to the file of the previous round.
    // The first round thus doubles the size, and the second is one byte over.
    dir.write("CELLS.QIZ", bytes + std::string(extra, 'x'));
    Outcome checked = run({"check", qiz});
    EXPECT_EQ(checked.code, kExitFailure);
    EXPECT_EQ(checked.out, qiz + ": the file is " + std::to_string(bytes.size() + extra) + " bytes long, " +
                               std::to_string(extra) + " more than its records need (" +
                               std::to_string(bytes.size()) +
                               "): bytes after the last picture or document are left over from an "
                               "interrupted change\n");
  }
}

TEST(Commands, BuildWarnsAndCheckFailsOnQuizTimeProblems) {
  TempFolder dir;
  auto source = dir.write(
      "dangling.toml", "title = 'T'\ncourse = 'C'\n[[question]]\nkey = 'A'\ntext = 'See [GONE.TXT] A) a'\n");
  const std::string qiz = (dir / "D.QIZ").string();
  // The same dangling link is only a warning to build, which still writes the quiz and exits with
  // 0, but a failure to check.
  Outcome built = run({"build", source.string(), "-o", qiz});
  EXPECT_EQ(built.code, kExitOk);
  EXPECT_TRUE(contains(built.err,
                       "warning: " + source.string() + ": question 1: the link [GONE.TXT] names no document"))
      << built.err;
  Outcome checked = run({"check", qiz});
  EXPECT_EQ(checked.code, kExitFailure);
  const std::string note =
      qiz + ": note: the quiz records no score (option 1 is NO), so no result of it can be read later\n";
  // The whole output is compared, which fixes the order too: the note follows the problems, but
  // comes before the closing line when there are none.
  EXPECT_EQ(checked.out, qiz + ": question 1: the link [GONE.TXT] names no document of this quiz\n" + note);

  // A note alone leaves the exit status at 0.
  auto sound =
      dir.write("sound.toml", "title = 'T'\ncourse = 'C'\n[[question]]\nkey = 'A'\ntext = 'Q? A) a'\n");
  // Builds over the D.QIZ of the first half, so the check that follows reads the sound quiz under
  // the same name.
  ASSERT_EQ(run({"build", sound.string(), "-o", qiz}).code, kExitOk);
  checked = run({"check", qiz});
  EXPECT_EQ(checked.code, kExitOk);
  EXPECT_EQ(checked.out, note + qiz + ": no problems found\n");
}

// The options of a command in their GNU forms: shortened long names, values
// after "=" or glued to -o, -o as --output, file names around the options
// and after "--". Each case: the arguments, the command's options, and what
// parse_args makes of them.
TEST(Commands, OptionsInTheirGnuForms) {
  // A shortened name is matched against the options of that command: "--f" can only be --force in
  // the first case, and "--form" means --format in the third. Help is recognised without being
  // listed, as "--he" shows. After "--" even "--help" is a file name.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> known;
    std::string want;  // the file names | the flags | -o, --pictures and --format values | help
  } cases[] = {
      {{"show", "Q.QIZ", "--out=S.toml", "--pic", "P", "--f"},
       {"-o", "--pictures", "--force"},
       "Q.QIZ | -o --pictures --force | S.toml P  | "},
      {{"build", "-oX.QIZ", "S.toml", "--lar"},
       {"-o", "--large", "--strict"},
       "S.toml | -o --large | X.QIZ   | "},
      {{"import", "--form=aiken", "Q.TXT", "-o", "-"},
       {"-o", "--format"},
       "Q.TXT | --format -o | -  aiken | "},
      {{"access", "Q.QIZ", "--rest", "3", "4"},
       {"--list", "--restore", "--add"},
       "Q.QIZ 3 4 | --restore |    | "},
      {{"check", "--", "-odd.QIZ", "--help"}, {}, "-odd.QIZ --help |  |    | "},
      {{"report", "Q.QIZ", "--he"}, {"--csv", "--json"}, "Q.QIZ |  |    | help"},
  };
  // Puts one blank between words and none at the ends, so an empty list gives an empty string.
  auto join = [](const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    std::istringstream in;
    CommandIo io{in, out, err, false, {}};
    Args a;
    // The command's name is the first argument and is also passed by itself. It must not turn up
    // among the file names, so no expected text includes it.
    ASSERT_TRUE(parse_args(c.args, c.known, a, io, c.args[0])) << err.str();
    // Unset values still get their separating blanks, so the blanks in the expected text count.
    // With -o "-", no --pictures and the format aiken, the third part is "-  aiken" with two
    // blanks.
    EXPECT_EQ(join(a.positional) + " | " + join(a.flags) + " | " + a.output + " " + a.pictures + " " +
                  a.format + " | " + (a.help ? "help" : ""),
              c.want)
        << ::testing::PrintToString(c.args);
  }
}

TEST(Commands, FailuresGoToStandardErrorNamingTheFile) {
  TempFolder dir;
  const std::string missing = (dir / "NONE.QIZ").string();
  auto junk = dir.write("JUNK.QIZ", "not a quiz");
  // The unknown key stands on the third line of this source, and the expected message below has to
  // carry that line number after the file name.
  auto bad_source = dir.write(
      "bad.toml", "title = 'T'\ncourse = 'C'\nwhat = 1\n[[question]]\nkey = 'A'\ntext = 'Q A) a'\n");
  // Several usage cases name a quiz that does not exist and still expect the usage error, so wrong
  // arguments have to be noticed before the file is opened.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{"show", missing}, kExitFailure, missing + ": cannot open the file"},
      {{"check", junk.string()}, kExitFailure, junk.string() + ": not a readable quiz file"},
      {{"scores", junk.string()}, kExitFailure, junk.string() + ": not a readable score file"},
      {{"build", bad_source.string(), "-o", (dir / "B.QIZ").string()},
       kExitFailure,
       bad_source.string() + ":3: unknown key what"},
      {{"access", missing, "--list"}, kExitFailure, missing},
      {{"frobnicate"}, kExitUsage, "unknown command 'frobnicate'"},
      {{"show", missing, "--fast"}, kExitUsage, "unknown option '--fast'"},
      {{"check", missing, "-o", "x"}, kExitUsage, "unknown option '-o'"},
      {{"scores", missing, "--csv", "--json"}, kExitUsage, "choose --csv or --json"},
      {{"access", missing}, kExitUsage, "choose one of --list, --restore and --add"},
      {{"access", missing, "--add"}, kExitUsage, "--add needs the numbers"},
      {{"access", missing, "--add", "12a"}, kExitUsage, "'12a' is not an access number"},
      {{"build"}, kExitUsage, "give one source file"},
      {{}, kExitUsage, "Usage: velmar-quizfile COMMAND"},
  };
  for (const auto& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.args);
    EXPECT_TRUE(contains(r.err, c.err)) << ::testing::PrintToString(c.args) << "\n" << r.err;
  }
  // The build from the bad source must not leave an output file, not even a partial one.
  EXPECT_FALSE(std::filesystem::exists(dir / "B.QIZ"));
}

TEST(Commands, EveryCommandHasHelp) {
  for (std::string command : {"build", "show", "check", "scores", "access", "master-password"}) {
    // No file is given, which for build alone is a usage error, so --help has to be handled before
    // the arguments are counted. It counts as success and prints to standard output.
    Outcome r = run({command, "--help"});
    EXPECT_EQ(r.code, kExitOk) << command;
    EXPECT_TRUE(r.out.starts_with("Usage: velmar-quizfile " + command)) << r.out;
  }
  EXPECT_TRUE(run({"--help"}).out.starts_with("Usage: velmar-quizfile COMMAND"));
}

// A quiz with these access numbers (used ones negative).
std::string access_source(const std::vector<int>& numbers) {
  std::string s = "title = 'T'\ncourse = 'C'\naccess_numbers = [";
  for (std::size_t i = 0; i < numbers.size(); ++i) s += (i > 0 ? ", " : "") + std::to_string(numbers[i]);
  // The document lies behind the access numbers in the built file, so a test can see whether it is
  // still found after the list has grown.
  s += "]\n[[question]]\nkey = 'A'\ntext = 'See [D.TXT] A) a'\n[[document]]\nname = 'D.TXT'\ntext = 'one'\n";
  return s;
}

// 1..count, the first `used` of them used.
std::string access_source(int count, int used) {
  // For example, a count of 3 with 2 used gives -1, -2, 3.
  std::vector<int> numbers;
  for (int i = 1; i <= count; ++i) numbers.push_back(i <= used ? -i : i);
  return access_source(numbers);
}

// Makes the expected bytes in memory, without the command line. A quiz changed by the access
// command can then be compared with one that had the wanted numbers from the start.
std::string build_bytes(const std::string& source) {
  auto model = parse_quiz_source(source, "a.toml", ".", BuildOptions{});
  if (!model) throw std::runtime_error(model.error().message);
  return *quiz::write_quiz_file(*model);
}

TEST(Commands, AccessListsRestoresAndAdds) {
  TempFolder dir;
  const std::string qiz = (dir / "A.QIZ").string();
  dir.write("A.QIZ", build_bytes(access_source(3, 2)));

  Outcome listed = run({"access", qiz, "--list"});
  EXPECT_EQ(listed.code, kExitOk);
  EXPECT_EQ(listed.out, "1  used\n2  used\n3  unused\n3 access numbers: 1 unused, 2 used\n");

  // Only 2 was used. Naming 3, which is still unused, is reported but is no error, and 1 stays
  // used because it was not named.
  Outcome one = run({"access", qiz, "--restore", "2", "3"});
  EXPECT_EQ(one.code, kExitOk) << one.err;
  EXPECT_EQ(one.out, qiz + ": 2 made unused again\n" + qiz + ": 3 was not used\n");
  EXPECT_EQ(TempFolder::read(qiz), build_bytes(access_source({-1, 2, 3})));
  // Without numbers, --restore applies to all the used ones. Only 1 is left by now, hence the
  // singular in the message.
  Outcome all = run({"access", qiz, "--restore"});
  EXPECT_EQ(all.out, qiz + ": 1 access number made unused again\n");
  EXPECT_EQ(TempFolder::read(qiz), build_bytes(access_source(3, 0)));

  // A refused change leaves the file as it was.
  const std::string before = TempFolder::read(qiz);
  // The quiz has no 9 to restore. In the second command 4 is new but 3 is already listed, and the
  // whole change is refused, so 4 must not be added either.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"access", qiz, "--restore", "9"},
                                               std::vector<std::string>{"access", qiz, "--add", "4", "3"}}) {
    Outcome r = run(args);
    EXPECT_EQ(r.code, kExitFailure) << ::testing::PrintToString(args);
    EXPECT_TRUE(contains(r.err, qiz + ": ")) << r.err;
    EXPECT_EQ(TempFolder::read(qiz), before);
  }
}

TEST(Commands, AddingAccessNumbersGrowsTheFileByWholeRecords) {
  TempFolder dir;
  const std::string qiz = (dir / "A.QIZ").string();
  dir.write("A.QIZ", build_bytes(access_source(100, 5)));
  // Taken before the command runs, since the growth is measured against it. One access record
  // holds 100 numbers, so the 101st needs a second one.
  const auto size100 = std::filesystem::file_size(qiz);
  Outcome added = run({"access", qiz, "--add", "101"});
  ASSERT_EQ(added.code, kExitOk) << added.err;
  EXPECT_EQ(added.out, qiz + ": 1 access number added\n");
  // One more access record; the document directory and document move down.
  EXPECT_EQ(std::filesystem::file_size(qiz), size100 + 415);
  const std::string grown = TempFolder::read(qiz);
  EXPECT_EQ(grown, build_bytes(access_source(101, 5)));
  auto file = quiz::QuizFile::open(std::make_unique<quiz::MemoryRecordSource>(grown));
  ASSERT_TRUE(file.ok());
  auto tables = quiz::read_quiz_tables(*file);
  ASSERT_TRUE(tables.ok()) << tables.error().message;
  EXPECT_EQ(tables->access_count, 101);
  // Two records come before the access numbers, which now take two themselves, so the directory is
  // record 5. With 100 numbers it was record 4.
  EXPECT_EQ(tables->document_directory_record, 1 + 1 + 2 + 1);
  // Reading the line through the directory shows that its entry points to the document's new
  // place. The line comes back padded with blanks to 59 characters, 3 for "one" and 56 more.
  EXPECT_EQ(*file->read_document_line(tables->documents.entries[0], 1), "one" + std::string(56, ' '));

  // Adding past 999 is refused.
  dir.write("B.QIZ", build_bytes(access_source(999, 0)));
  // The quiz already holds 999 numbers, so a single new one is enough to pass the limit.
  Outcome full = run({"access", (dir / "B.QIZ").string(), "--add", "1000"});
  EXPECT_EQ(full.code, kExitFailure);
  EXPECT_TRUE(contains(full.err, "at most 999 access numbers")) << full.err;
}

TEST(Commands, MasterPasswordFromStandardInputOrTheTerminal) {
  TempFolder dir;
  // The conf folder does not exist yet. The first run has to make it and says so on standard
  // error, while still exiting with 0.
  const std::string config = (dir / "conf" / "settings.toml").string();

  Outcome piped = run({"master-password", "--config", config}, "falcon\n");
  ASSERT_EQ(piped.code, kExitOk) << piped.err;
  EXPECT_EQ(piped.out, "The master password is set in " + config + ".\n");
  EXPECT_EQ(piped.err,
            "velmar-quizfile: making the folder " + (dir / "conf").string() + " for the settings file\n");
  // The password was entered in small letters and has to match in capitals. The next check makes
  // sure that it does not stand in the settings file in that form.
  EXPECT_TRUE(quiz::master_password_matches(config, "FALCON"));
  EXPECT_FALSE(contains(TempFolder::read(config), "FALCON"));

  // On a terminal the password is asked for twice, so two equal entries are supplied. It replaces
  // the one set through standard input.
  Outcome typed = run({"master-password", "--config", config}, "", {"osprey", "osprey"});
  ASSERT_EQ(typed.code, kExitOk) << typed.err;
  EXPECT_EQ(typed.err, "");  // the folder is there now
  EXPECT_TRUE(quiz::master_password_matches(config, "OSPREY"));

  const std::string before = TempFolder::read(config);
  // Cases with secrets go through the terminal and the others through standard input. The first
  // gives two different entries, "ninechars" is one character over the limit of 8, and a line of
  // blanks counts as empty.
  struct Case {
    std::string input;
    std::vector<std::string> secrets;
    std::string err;
  } refused[] = {
      {"", {"osprey", "ospray"}, "the two entries differ"}, {"", {}, "no password on the standard input"},
      {"ninechars\n", {}, "more than 8 characters"},        {"   \n", {}, "the password is empty"},
      {"\xE2\x82\xAC\n", {}, "not in code page 437"},
  };
  for (const auto& c : refused) {
    Outcome r = run({"master-password", "--config", config}, c.input, c.secrets);
    EXPECT_EQ(r.code, kExitFailure) << c.err;
    EXPECT_TRUE(contains(r.err, c.err)) << r.err;
    // A refused entry must leave the settings file unchanged, so OSPREY is still the password when
    // --clear runs below.
    EXPECT_EQ(TempFolder::read(config), before);
  }

  Outcome cleared = run({"master-password", "--config", config, "--clear"});
  EXPECT_EQ(cleared.code, kExitOk);
  EXPECT_FALSE(quiz::master_password_matches(config, "OSPREY"));
  // With the password cleared, an empty entry must not match either; otherwise pressing Enter
  // would pass for the master password.
  EXPECT_FALSE(quiz::master_password_matches(config, ""));
}

}  // namespace
}  // namespace velmar::tools

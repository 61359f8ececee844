// The server's parts that decide alone: where output may be cut, which text
// is UTF-8, which Host names the server answers to, which origins may open
// a session, the options and the settings file, the paths made absolute,
// the fixed table of assets and the quiz program's fixed command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets.h"
#include "host_check.h"
#include "option_paths.h"
#include "origin_check.h"
#include "quiz_child.h"
#include "utf8_text.h"
#include "web_options.h"
#include "web_settings.h"

namespace velmar::web {
namespace {

// The result is how many bytes may be sent now: as many as the limit allows without ending inside
// a sequence. For "a" and ═ with limit 3, the bytes are 61 E2 95 and the cut falls back to 1. A
// result of 0 on non-empty input means that more bytes are needed first.
TEST(Utf8Cut, NeverSplitsASequence) {
  struct Case {
    std::string bytes;
    std::size_t limit;
    std::size_t want;
  };
  const std::string box = "\xE2\x95\x90";        // ═, three bytes
  const std::string smile = "\xF0\x9F\x98\x80";  // four bytes
  // Only a sequence that could still be completed is held back. Stray continuation bytes and 0xFF
  // can never become complete, so they are counted as they stand (5 and 2 below); waiting for
  // their end would block the output for good.
  const Case cases[] = {
      {"", 10, 0},
      {"abc", 10, 3},
      {"abc", 2, 2},
      {"a" + box, 10, 4},
      {"a" + box, 3, 1},  // the limit falls inside ═
      {"a" + box, 2, 1},
      {"a" + box.substr(0, 2), 10, 1},  // the rest of ═ is still to come
      {"a" + smile.substr(0, 3), 10, 1},
      {smile, 4, 4},
      {"\xC3", 10, 0},               // only the start of one sequence
      {"a\x80\x80\x80\x80", 10, 5},  // stray continuation bytes are not held back
      {"a\xFF", 10, 2},              // nor bytes that are no UTF-8 at all
      {"a\xE2\x95", 2, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_cut(c.bytes, c.limit), c.want) << testing::PrintToString(c.bytes) << " limit " << c.limit;
  }
}

// Judges the string as a whole. A sequence cut short at the end is therefore false here, whereas
// utf8_cut merely holds it back for later. Control bytes such as carriage return and Esc are plain
// ASCII and pass, which key input needs.
TEST(Utf8Valid, WholeWellFormedSequencesOnly) {
  // The refused forms sit right at the limits. C0 AF would decode to 0x2F, a "/" written in two
  // bytes instead of one; ED A0 80 would be U+D800, the first surrogate; F4 90 80 80 would be
  // U+110000, one past the last code point. The literal "a\x80" is split from "b" because b is a
  // hex digit and would join the escape.
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain keys\r\x1b[A", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF, the last code point
      {"caf\xC3", false},          // cut short at the end
      {"\xE2\x82", false},
      {"a\x80"
       "b",
       false},                          // a stray continuation byte
      {"\xC3\x28", false},              // a lead byte without its continuation
      {"\xC0\xAF", false},              // overlong "/"
      {"\xE0\x80\xAF", false},          // overlong, three bytes
      {"\xF0\x80\x80\xAF", false},      // overlong, four bytes
      {"\xED\xA0\x80", false},          // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
      {"\xFF\xFE", false},              // never UTF-8
      {"\xF8\x88\x80\x80\x80", false},  // the old five-byte form
  };
  for (const auto& [bytes, want] : cases) EXPECT_EQ(utf8_valid(bytes), want) << testing::PrintToString(bytes);
}

// Reduces a Host header to a bare name for comparison: port, brackets and the root's dot are
// removed and letters lower-cased, so "[FE80::A]:1" becomes "fe80::a". An empty result means the
// header is malformed or names no host, and must not be taken for a name.
TEST(HostCheck, HeaderForms) {
  // A colon promises a port: "quiz.example.org:" and ":http" are refused as a whole instead of
  // losing their tail. Brackets are for IPv6 addresses alone, so a name inside them is refused
  // too.
  const std::pair<const char*, const char*> cases[] = {
      {"quiz.example.org", "quiz.example.org"},
      {"quiz.example.org:8080", "quiz.example.org"},
      {"Quiz.EXAMPLE.org:80", "quiz.example.org"},
      {"quiz.example.org.", "quiz.example.org"},  // the root's dot
      {"127.0.0.1:8080", "127.0.0.1"},
      {"[::1]", "::1"},
      {"[::1]:8080", "::1"},
      {"[FE80::A]:1", "fe80::a"},
      {"", ""},
      {":8080", ""},
      {"quiz.example.org:", ""},
      {"quiz.example.org:http", ""},
      {"host:80:90", ""},
      {"::1", ""},  // an IPv6 address needs its brackets
      {"[::1", ""},
      {"[::1]x", ""},
      {"[evil.example]", ""},
      {"user@quiz.example.org", ""},
      {"quiz.example.org/x", ""},
      {"quiz example", ""},
  };
  for (const auto& [host, want] : cases) EXPECT_EQ(host_name(host), want) << host;
}

// Three servers: two on loopback, marked by the true in the third place, and one open to the
// network with extra names. "localhost" is accepted by the loopback ones, over IPv4 and IPv6, and
// refused by the third.
TEST(HostCheck, OnlyTheServersOwnNames) {
  const ServerNames loopback{"127.0.0.1", "127.0.0.1", true, {}};
  const ServerNames v6{"::1", "::1", true, {}};
  const ServerNames everywhere{"", "192.168.1.20", false, {"quiz.lab.example", "[2001:db8::5]"}};
  struct Case {
    const ServerNames* names;
    const char* host;
    bool want;
  };
  // Names must match whole: "lab.example" is only the end of a permitted name and
  // "quiz.lab.example.evil.example" only begins with one, and both fail. Addresses are compared as
  // text, so the long spelling of ::1 fails although it is the same address. Case and port make no
  // difference.
  const Case cases[] = {
      {&loopback, "127.0.0.1:8080", true},
      {&loopback, "127.0.0.1", true},
      {&loopback, "localhost:8080", true},
      {&loopback, "LOCALHOST", true},
      {&loopback, "rebind.example:8080", false},  // a name made to resolve to 127.0.0.1
      {&loopback, "127.0.0.2:8080", false},
      {&loopback, "", false},
      {&v6, "[::1]:8080", true},
      {&v6, "[0:0:0:0:0:0:0:1]:8080", false},  // only the address as the server writes it
      {&v6, "localhost", true},
      {&everywhere, "192.168.1.20:8080", true},  // the address the connection came in on
      {&everywhere, "quiz.lab.example", true},
      {&everywhere, "QUIZ.lab.example:443", true},
      {&everywhere, "[2001:DB8::5]:8080", true},
      {&everywhere, "localhost:8080", false},  // not over loopback
      {&everywhere, "lab.example", false},
      {&everywhere, "quiz.lab.example.evil.example", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host_allowed(c.host, *c.names), c.want) << c.host;
}

TEST(HostCheck, ServerNamesGiven) {
  // A server name is given without a port, in keeping with host_name, which drops the port from
  // the header. An IPv6 address may be written with or without brackets. "*" is not a wildcard and
  // is refused like any other malformed name.
  for (const char* name :
       {"quiz.example.org", "Quiz.Example.Org", "lab-7", "10.0.0.5", "::1", "[2001:db8::5]"})
    EXPECT_TRUE(valid_server_name(name)) << name;
  for (const char* name : {"", "quiz.example.org:8080", "[::1]:8080", "https://quiz.example.org", "a b", "*"})
    EXPECT_FALSE(valid_server_name(name)) << name;
}

// A relative path is joined to the start folder and then tidied: "./lab/../data/" loses its "."
// and "lab/.." steps and the closing slash. A path already absolute comes out unchanged.
TEST(OptionPaths, RelativeOnesTakenFromTheStartFolder) {
  WebOptions o;
  o.data = "./lab/../data/";
  o.quiz_program = "bin/velmar-quiz";
  o.assets = "/usr/share/velmar-quiz/web";
  make_paths_absolute(o, "/home/teacher");
  EXPECT_EQ(o.data, "/home/teacher/data");
  EXPECT_EQ(o.quiz_program, "/home/teacher/bin/velmar-quiz");
  EXPECT_EQ(o.assets, "/usr/share/velmar-quiz/web");
  // Empty means that no path was given and has to stay empty. Joined to the start folder it would
  // turn into "/home/teacher" and no longer be recognised as the default.
  WebOptions defaults;
  make_paths_absolute(defaults, "/home/teacher");
  EXPECT_EQ(defaults.data, "");  // the defaults stay the installed ones
  EXPECT_EQ(defaults.quiz_program, "");
  EXPECT_EQ(defaults.assets, "");
}

TEST(OriginCheck, OwnOriginAndAllowedOnes) {
  const std::vector<std::string> allowed = {"https://quiz.example.org"};
  struct Case {
    const char* origin;
    const char* host;
    bool tls;
    bool want;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", "127.0.0.1:8080", false, true},
      {"HTTP://LAB.School:8080", "lab.school:8080", false, true},
      {"http://lab.school", "lab.school:80", false, true},  // the default port either way
      {"https://lab.school:443", "lab.school", true, true},
      {"https://quiz.example.org", "10.0.0.5:8080", false, true},
      {"http://lab.school:8080", "lab.school:8080", true, false},  // served over TLS, origin says http
      {"http://evil.example:8080", "lab.school:8080", false, false},
      {"http://lab.school:8081", "lab.school:8080", false, false},
      {"", "lab.school:8080", false, false},  // no Origin header
      {"null", "lab.school:8080", false, false},
      {"http://lab.school:8080", "", false, false},
      {"http://a@lab.school:8080", "a@lab.school:8080", false, false},
      {"https://quiz.example.org.evil", "x", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(origin_allowed(c.origin, c.host, c.tls, allowed), c.want) << c.origin << " / " << c.host;
  }
}

// Covers both spellings, "--name value" and "--name=value". The word after an option that takes a
// value is its value even if it starts with dashes, which is how "--mono" reaches the quiz
// program. Repeated --quiz-arg and --server-name options add up in the order given.
TEST(WebOptions, ParsesEveryOption) {
  const auto parsed = parse_web_options({"--listen",
                                         "0.0.0.0:9000",
                                         "--quiz=/opt/vq",
                                         "--data",
                                         "/srv/quiz",
                                         "--quiz-arg",
                                         "--mono",
                                         "--quiz-arg=--single-page",
                                         "--assets",
                                         "/a",
                                         "--tls-cert",
                                         "c.pem",
                                         "--tls-key",
                                         "k.pem",
                                         "--allow-origin",
                                         "https://x",
                                         "--max-sessions",
                                         "3",
                                         "--server-name",
                                         "quiz.example.org",
                                         "--server-name=10.0.0.5",
                                         "--idle-timeout",
                                         "600"});
  // Stops at a parse error, so that its message is shown rather than a row of field mismatches
  // that follow from it.
  ASSERT_EQ(parsed.error, "");
  const WebOptions& o = parsed.options;
  EXPECT_EQ(o.listen_host, "0.0.0.0");
  EXPECT_EQ(o.listen_port, 9000);
  EXPECT_EQ(o.quiz_program, "/opt/vq");
  EXPECT_EQ(o.data, "/srv/quiz");
  EXPECT_EQ(o.quiz_args, (std::vector<std::string>{"--mono", "--single-page"}));
  EXPECT_EQ(o.assets, "/a");
  EXPECT_EQ(o.tls_cert, "c.pem");
  EXPECT_EQ(o.tls_key, "k.pem");
  EXPECT_EQ(o.allowed_origins, std::vector<std::string>{"https://x"});
  EXPECT_EQ(o.max_sessions, 3);
  EXPECT_EQ(o.server_names, (std::vector<std::string>{"quiz.example.org", "10.0.0.5"}));
  EXPECT_EQ(o.idle_timeout, 600);
  EXPECT_EQ(check_web_options(o), "");
}

TEST(WebOptions, DefaultsAreSafe) {
  const auto parsed = parse_web_options({});
  EXPECT_EQ(parsed.options.listen_host, "127.0.0.1");
  EXPECT_EQ(parsed.options.listen_port, 8080);
  EXPECT_EQ(parsed.options.max_sessions, 64);
  EXPECT_EQ(parsed.options.idle_timeout, 0);
}

// These fail while parsing, each value on its own: 99999 is past the highest port, 65535, and
// "::1:8080" lacks the brackets that would tell the address from the port. An idle timeout of -1
// is refused although 0, the default, is a valid value. "--quiz" at the end has no value to take.
TEST(WebOptions, BadValuesAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "8080"},
      {"--listen", "host:99999"},
      {"--listen", "host:"},
      {"--listen", "[::1]8080"},
      {"--listen", "::1:8080"},
      {"--max-sessions", "0"},
      {"--max-sessions", "many"},
      {"--idle-timeout", "-1"},
      {"--quiz"},
      {"--frobnicate"},
      {"extra-word"},
  };
  for (const auto& args : cases) {
    EXPECT_NE(parse_web_options(args).error, "") << testing::PrintToString(args);
  }
  // A certificate without a key is well formed as an option and wrong only as a combination, so it
  // is check_web_options that reports it. That check belongs after the settings file and the
  // command line are both read, since either may supply one half.
  WebOptions half;
  half.tls_cert = "c.pem";
  EXPECT_NE(check_web_options(half), "");
  WebOptions with_port;
  with_port.server_names = {"quiz.example.org:8080"};
  EXPECT_NE(check_web_options(with_port), "");
}

TEST(WebOptions, HelpListsEveryOption) {
  // The names are searched with a space in front, and "--quiz " with one behind as well; without
  // that, the entry for "--quiz-arg" would satisfy the search for "--quiz".
  const std::string help = web_usage_text();
  for (const char* name :
       {"--config", "--listen", "--quiz ", "--data", "--quiz-arg", "--assets", "--tls-cert", "--tls-key",
        "--allow-origin", "--server-name", "--max-sessions", "--idle-timeout", "--help", "--version"}) {
    EXPECT_NE(help.find(std::string(" ") + name), std::string::npos) << name;
    // Each is an option the parser takes.
    const std::string bare = std::string(name).substr(0, std::string(name).find(' '));
    const bool flag = bare == "--help" || bare == "--version";
    // The value "1" need not suit the option: "--listen 1" has no port and gives an error of its
    // own. For that reason only the words "unknown option" are looked for, not an empty error.
    const auto parsed = flag ? parse_web_options({bare}) : parse_web_options({bare, "1"});
    EXPECT_EQ(parsed.error.find("unknown option"), std::string::npos) << name;
  }
}

// The settings file is looked up before the rest of the line is read: the
// --config value must come out as the full parse reads it, shortened or
// with "=", and never from the value of another option.
TEST(WebOptions, ConfigIsReadAsTheWholeLineReadsIt) {
  // In the third case no file is named: the first --quiz-arg takes "--config" as its value, and
  // the second carries "--config=x" inside its own. A plain search of the line for "--config"
  // would get this wrong. When the option is repeated, the last one wins.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--conf", "w.toml"}, "w.toml"},
      {{"--config=a.toml", "--config", "b.toml"}, "b.toml"},
      {{"--quiz-arg", "--config", "--quiz-arg=--config=x"}, ""},
      {{"--listen", ":80"}, ""},
  };
  for (const auto& [args, want] : cases) {
    EXPECT_EQ(config_option(args), want) << testing::PrintToString(args);
    EXPECT_EQ(parse_web_options(args).options.config, want) << testing::PrintToString(args);
  }
}

// Brackets are taken off the stored address. An empty host is allowed here, unlike in a Host
// header, and the same options are used twice to show that ":80" really clears the "::1" stored
// before.
TEST(WebOptions, ListenForms) {
  WebOptions o;
  ASSERT_TRUE(parse_listen("[::1]:8443", o));
  EXPECT_EQ(o.listen_host, "::1");
  EXPECT_EQ(o.listen_port, 8443);
  ASSERT_TRUE(parse_listen(":80", o));
  EXPECT_EQ(o.listen_host, "");
  EXPECT_EQ(o.listen_port, 80);
}

// Gives a test its own folder under the system's temporary one. The test's name is part of the
// folder's name, so the tests of this fixture do not overwrite each other's web.toml.
class WebSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("velmar-web-settings-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
               "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // A further call replaces the text of the same file, which lets one test try many contents in
  // turn. The stream is a temporary, closed at the end of its statement, so the text is written
  // out before the path is returned.
  std::filesystem::path write(const std::string& text) {
    auto path = folder_ / "web.toml";
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path folder_;
};

// Shows the order the two sources need: the file fills the options first, and the command line is
// then parsed on top of them. What the line names replaces the file's value (10 sessions become
// 5); what it leaves out keeps it (the timeout stays 900).
TEST_F(WebSettingsTest, FileFirstThenTheCommandLine) {
  const auto path = write(
      "listen = \"10.1.2.3:8000\"\nquiz = \"/usr/bin/velmar-quiz\"\ndata = \"/srv/q\"\n"
      "quiz_args = [\"--mono\"]\nmax_sessions = 10\nidle_timeout = 900\nallow_origins = [\"https://a\"]\n"
      "server_names = [\"quiz.lab\"]\n");
  WebOptions base;
  ASSERT_EQ(read_web_settings({path, true}, base), "");
  EXPECT_EQ(base.listen_host, "10.1.2.3");
  EXPECT_EQ(base.max_sessions, 10);
  EXPECT_EQ(base.quiz_args, std::vector<std::string>{"--mono"});
  EXPECT_EQ(base.server_names, std::vector<std::string>{"quiz.lab"});
  const auto parsed = parse_web_options({"--max-sessions", "5"}, base);
  EXPECT_EQ(parsed.options.max_sessions, 5);
  EXPECT_EQ(parsed.options.idle_timeout, 900);
  EXPECT_EQ(parsed.options.data, "/srv/q");
}

// The message has to name the file and the key at fault. Values are checked for type (a number for
// quiz, a single string where a list belongs) and for range, with 0 sessions refused as on the
// command line.
TEST_F(WebSettingsTest, BadFilesNameTheFileAndTheKey) {
  const std::pair<std::string, std::string> cases[] = {
      {"max_sessions = \"many\"", "max_sessions"},
      {"max_sessions = 0", "max_sessions"},
      {"quiz = 3", "quiz"},
      {"quiz_args = \"--mono\"", "quiz_args"},
      {"server_names = [1]", "server_names"},
      {"listen = \"nowhere\"", "listen"},
      {"listen = ", ":1:"},  // a TOML error, with its line
  };
  for (const auto& [text, want] : cases) {
    WebOptions o;
    const std::string error = read_web_settings({write(text), true}, o);
    EXPECT_NE(error.find("web.toml"), std::string::npos) << text;
    EXPECT_NE(error.find(want), std::string::npos) << text << ": " << error;
  }
  // The flag beside the path says whether the file must exist. An absent file is no error with
  // false, and is one with true.
  WebOptions o;
  EXPECT_EQ(read_web_settings({folder_ / "absent.toml", false}, o), "");
  EXPECT_NE(read_web_settings({folder_ / "absent.toml", true}, o), "");
}

// Looks a request path up among items held in memory; the two used here never were on disk. A
// query such as "?v=2" is dropped first, and "/index.html" reaches the same item as "/".
TEST(Assets, FixedTableOnly) {
  Assets assets;
  assets.items.push_back({"/", "index.html", "text/html", "<html>"});
  assets.items.push_back({"/page.js", "page.js", "text/javascript", "js"});
  ASSERT_NE(find_asset(assets, "/"), nullptr);
  EXPECT_EQ(find_asset(assets, "/index.html")->body, "<html>");
  EXPECT_EQ(find_asset(assets, "/page.js?v=2")->body, "js");
  // Apart from the query the path must match exactly. It is not tidied, so "/index.html/.." does
  // not turn into "/", and upper case, a closing slash or a missing leading one all find nothing.
  for (const char* path : {"", "/page.js/", "/../page.js", "page.js", "/PAGE.JS", "/index.html/.."}) {
    EXPECT_EQ(find_asset(assets, path), nullptr) << path;
  }
  // A folder that cannot be read gives an error in the result, naming the file that was wanted, so
  // the caller has to look at it before serving.
  const Assets missing = load_assets("/nonexistent-velmar-assets");
  EXPECT_NE(missing.error.find("index.html"), std::string::npos);
}

// The drive argument built from the data folder comes first and the configured extra arguments
// follow in their order. The list does not include the program's own name.
TEST(QuizChild, FixedCommandLineAndEnvironment) {
  WebOptions o;
  o.data = "/srv/quiz";
  o.quiz_args = {"--mono"};
  EXPECT_EQ(quiz_arguments(o), (std::vector<std::string>{"--drive", "C=/srv/quiz", "--mono"}));
  const auto env = quiz_environment("Europe/Paris", nullptr);
  EXPECT_NE(std::find(env.begin(), env.end(), "TERM=xterm-256color"), env.end());
  EXPECT_NE(std::find(env.begin(), env.end(), "LANG=C.UTF-8"), env.end());
  EXPECT_NE(std::find(env.begin(), env.end(), "TZ=Europe/Paris"), env.end());
  // The program must be a file that can be run: /etc/passwd exists but is not executable, "/" is a
  // folder, and an empty path names nothing.
  EXPECT_EQ(check_quiz_program("/bin/sh").error, "");
  EXPECT_NE(check_quiz_program("/etc/passwd").error, "");
  EXPECT_NE(check_quiz_program("/").error, "");
  EXPECT_NE(check_quiz_program("").error, "");
  // The path comes back absolute even if a relative one was given, so it does not depend on the
  // folder the program is later started in.
  EXPECT_EQ(check_quiz_program("relative/x").path.front(), '/');
}

}  // namespace
}  // namespace velmar::web

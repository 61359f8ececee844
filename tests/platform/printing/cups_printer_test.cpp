// The print spooler printer against a real CUPS server that the test starts
// itself: its own configuration, spool and logs in a scratch folder and a
// Listen on a socket there, with a cups-pdf queue whose PDFs land in the
// scratch folder too. Skipped when cupsd is not installed or the tests do
// not run as root (failed instead under CI, which runs as root with cupsd
// installed by setup.sh).
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage/cp437.h"
#include "platform/printing/printer.h"
#include "platform/printing/sheet_fit.h"
#include "platform/signals.h"
#include "platform/temp_folder.h"

namespace velmar::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::TempFolder;

constexpr const char* kCupsd = "/usr/sbin/cupsd";

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool can_connect(const fs::path& socket_path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_path.c_str());
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// Runs a CUPS command line tool against the test's server; its output goes
// to the server's log folder.
int run(const std::string& command) { return std::system((command + " >>log/tools 2>&1").c_str()); }

// A cupsd of the test's own, stopped when the object goes (and, through
// PR_SET_PDEATHSIG, when the test program dies), with the queue
// velmar_test_PID`name`, the server's default. libcups is pointed at the
// newest server.
class CupsServer {
 public:
  explicit CupsServer(const std::string& name = "") {
    root_ = tmp_.path();
    for (const char* dir : {"etc", "spool/tmp", "spool/pdf", "cache", "state", "log", "pdf"}) {
      fs::create_directories(root_ / dir);
    }
    socket_ = root_ / "cups.sock";
    queue_ = "velmar_test_" + std::to_string(::getpid()) + name;
    std::ofstream(root_ / "etc/cupsd.conf")
        << "Listen " << socket_.string() << "\n"
        << "LogLevel info\nBrowsing No\nWebInterface No\n"
        << "DefaultAuthType None\nPreserveJobFiles Yes\nDirtyCleanInterval 0\n"
        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        << "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
        << "    Allow all\n  </Limit>\n</Policy>\n";
    std::ofstream(root_ / "etc/cups-files.conf")
        << "ServerRoot " << (root_ / "etc").string() << "\nRequestRoot " << (root_ / "spool").string()
        << "\nTempDir " << (root_ / "spool/tmp").string() << "\nCacheDir " << (root_ / "cache").string()
        << "\nStateDir " << (root_ / "state").string() << "\nErrorLog " << (root_ / "log/error_log").string()
        << "\nAccessLog " << (root_ / "log/access_log").string() << "\nPageLog "
        << (root_ / "log/page_log").string() << "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n";
    // cups-pdf reads the settings of queue NAME (device cups-pdf:/NAME) from
    // its fixed folder; they send the PDFs into the scratch folder.
    pdf_conf_ = fs::path("/etc/cups") / ("cups-pdf-" + queue_ + ".conf");
    std::ofstream(pdf_conf_) << "Out " << (root_ / "pdf").string() << "\nAnonDirName "
                             << (root_ / "pdf").string() << "\nSpool " << (root_ / "spool/pdf").string()
                             << "\nLog " << (root_ / "log").string() << "\nGrp root\nUserUMask 0022\n";

    launch();
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    cupsSetServer(socket_.c_str());
    fs::current_path(root_);
    const std::string ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    ready_ = can_connect(socket_) &&
             run("lpadmin -p " + queue_ + " -E -v cups-pdf:/" + queue_ + " -P " + ppd) == 0 &&
             run("lpadmin -d " + queue_) == 0;
  }

  ~CupsServer() {
    stop(SIGTERM);
    std::error_code ec;
    fs::remove(pdf_conf_, ec);
    fs::current_path("/", ec);
  }

  // Ends the server with `signal` (SIGKILL: it vanishes, taking its
  // connections with it).
  void stop(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // Starts the server again on what it kept (its queue, its jobs).
  bool restart() {
    stop(SIGTERM);
    launch();
    return can_connect(socket_);
  }

  bool ready() const { return ready_; }
  const fs::path& socket() const { return socket_; }
  const std::string& queue() const { return queue_; }
  const fs::path& root() const { return root_; }
  std::string log() const { return TempFolder::read(root_ / "log/error_log"); }

  // The PDF cups-pdf made of job `id`, once there (empty after `wait`).
  fs::path pdf_of(int id, double wait) const {
    const std::string tail = "job_" + std::to_string(id) + ".pdf";
    const Clock::time_point start = Clock::now();
    do {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(root_ / "pdf", ec)) {
        if (entry.path().filename().string().ends_with(tail)) return entry.path();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (seconds_since(start) < wait);
    return {};
  }

  // The document of job `id` as the server received it.
  std::string document_of(int id) const {
    char name[32];
    std::snprintf(name, sizeof name, "d%05d-001", id);
    return TempFolder::read(root_ / "spool" / name);
  }

 private:
  void launch() {
    std::cout.flush();  // the child's freopen would write out what is pending
    std::fflush(nullptr);
    const Clock::time_point start = Clock::now();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      std::freopen((root_ / "log/cupsd.out").c_str(), "a", stdout);
      std::freopen((root_ / "log/cupsd.out").c_str(), "a", stderr);
      ::execl(kCupsd, kCupsd, "-f", "-c", (root_ / "etc/cupsd.conf").c_str(), "-s",
              (root_ / "etc/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    while (!can_connect(socket_) && seconds_since(start) < 15) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  TempFolder tmp_;
  fs::path root_, socket_, pdf_conf_;
  std::string queue_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

// The newest job of `queue` and its state.
std::pair<int, ipp_jstate_t> last_job(const std::string& queue) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::pair<int, ipp_jstate_t> last{0, IPP_JSTATE_PENDING};
  for (int i = 0; i < count; ++i) {
    if (jobs[i].id > last.first) last = {jobs[i].id, jobs[i].state};
  }
  cupsFreeJobs(count, jobs);
  return last;
}

// The state of the newest job of `queue` once it has ended (30 s at most).
ipp_jstate_t job_end(const std::string& queue) {
  const Clock::time_point begun = Clock::now();
  while (last_job(queue).second < IPP_JSTATE_CANCELED && seconds_since(begun) < 30) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return last_job(queue).second;
}

// The output of a poppler tool run on a PDF ("pdftotext FILE -").
std::string pdf_tool(const std::string& command, const fs::path& pdf, const char* after = "") {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      ::popen((command + " '" + pdf.string() + "' " + after).c_str(), "r"), ::pclose);
  char buffer[4096];
  size_t n;
  while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

// One page of a PDF as pdftotext -bbox sees it: its height and the words'
// boxes (top and bottom, in points from the top of the sheet).
struct PdfPage {
  double height = 0;
  struct Word {
    double top, bottom;
    std::string text;
  };
  std::vector<Word> words;
  // The top of the first line and the bottom of the last.
  double first_top() const {
    double top = height;
    for (const Word& w : words) top = std::min(top, w.top);
    return top;
  }
  double last_bottom() const {
    double bottom = 0;
    for (const Word& w : words) bottom = std::max(bottom, w.bottom);
    return bottom;
  }
  // The words of the first line, as one text.
  std::string first_line() const {
    std::string text;
    for (const Word& w : words) {
      if (w.top == first_top()) text += w.text + " ";
    }
    return text;
  }
};

double number_in(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::vector<PdfPage> pdf_pages(const fs::path& pdf) {
  const std::string bbox = pdf_tool("pdftotext -bbox", pdf, "-");
  static const std::regex kPage(R"re(<page width="-?[\d.]+" height="(-?[\d.]+)">)re");
  static const std::regex kWord(
      R"re(<word xMin="-?[\d.]+" yMin="(-?[\d.]+)" xMax="-?[\d.]+" yMax="(-?[\d.]+)">([^<]*)</word>)re");
  std::vector<PdfPage> pages;
  std::smatch m;
  for (std::string rest = bbox; std::regex_search(rest, m, kPage); rest = m.suffix().str()) {
    pages.push_back(PdfPage{.height = number_in(m[1].str()), .words = {}});
    const std::string body = m.suffix().str().substr(0, m.suffix().str().find("</page>"));
    std::smatch w;
    for (std::string words = body; std::regex_search(words, w, kWord); words = w.suffix().str()) {
      pages.back().words.push_back({number_in(w[1].str()), number_in(w[2].str()), w[3].str()});
    }
  }
  return pages;
}

// The job options against the text filter's own arithmetic (texttopdf, in
// floats): int(printable length / 72 x lpi) lines on a sheet must be the
// page's lines and one more for its form feed, int(printable width / 72 x
// cpi) columns at least the widest line; for every page length of the
// layouts, on A4, Letter and Legal with and without margins.
TEST(SheetOptions, TheFilterFitsEachPageAndItsFormFeedOnASheet) {
  const Sheet sheets[] = {{595, 842, 0, 0, 0, 0},
                          {612, 792, 0, 0, 0, 0},
                          {612, 1008, 0, 0, 0, 0},
                          {595, 842, 12, 12, 12, 12},
                          {612, 792, 17, 17, 18, 18}};
  for (const Sheet& sheet : sheets) {
    for (int lines = 51; lines <= 72; ++lines) {
      for (int columns : {78, 80, 90}) {
        SCOPED_TRACE(::testing::Message() << sheet.width << "x" << sheet.length << " margin " << sheet.top
                                          << ", " << lines << " lines of " << columns);
        std::map<std::string, float> option;
        for (const auto& [name, value] : sheet_options({.lines = lines, .columns = columns}, sheet)) {
          option[name] = static_cast<float>(std::atof(value.c_str()));
        }
        ASSERT_EQ(option.size(), 6u);
        const float top = static_cast<float>(sheet.length) - option["page-top"],
                    bottom = option["page-bottom"];
        const float left = option["page-left"],
                    right = static_cast<float>(sheet.width) - option["page-right"];
        EXPECT_EQ(static_cast<int>((top - bottom) / 72.0 * option["lpi"]), lines + 1);
        EXPECT_GE(static_cast<int>((right - left) / 72.0 * option["cpi"]), columns);
        EXPECT_GE(option["cpi"], 10.0f);
      }
    }
  }
}

// No options for a printout not cut into pages; a sheet with nothing to
// print on is taken for the fallback (as narrow as A4, as short as Letter).
TEST(SheetOptions, UnpagedPrintoutsAndUnusableSheets) {
  EXPECT_TRUE(sheet_options({.lines = 0, .columns = 80}, {595, 842, 0, 0, 0, 0}).empty());
  for (const Sheet& bad : {Sheet{}, Sheet{595, 842, 500, 400, 0, 0}, Sheet{-1, -1, -1, -1, -1, -1}}) {
    EXPECT_FALSE(usable_sheet(bad));
    EXPECT_EQ(sheet_options({.lines = 66, .columns = 78}, bad),
              sheet_options({.lines = 66, .columns = 78}, fallback_sheet()));
  }
  EXPECT_EQ(fallback_sheet().width, 595);
  EXPECT_EQ(fallback_sheet().length, 792);
}

class CupsPrinterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    velmar::platform::signals::ignore_write_signals();  // as the program does at its start
    // The cups-pdf backend runs only under a cupsd started by root, and its
    // settings live in /etc/cups.
    if (fs::exists(kCupsd) && geteuid() == 0) server_ = new CupsServer();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (server_ == nullptr) {
      const char* ci = std::getenv("CI");
      if (ci != nullptr && std::string(ci) == "true")
        FAIL() << kCupsd << " is not installed (scripts/setup.sh) or not run as root";
      GTEST_SKIP() << "no print spooler to test against: " << kCupsd
                   << " is not installed, or the tests do not run as root";
    }
    ASSERT_TRUE(server_->ready()) << "the test's cupsd did not start:\n" << server_->log();
  }
  // A printout to the default destination, its first line sent.
  static std::unique_ptr<Printer> printout_begun() {
    auto printer = make_printer("lp", nullptr);
    EXPECT_TRUE(printer->start("Velmar Quiz: CURIE, MARIE", {.lines = 3, .columns = 78}).ok());
    EXPECT_TRUE(printer->write("THE FIRST LINE\r\n").ok());
    return printer;
  }
  // libcups and the tools pointed at the suite's server again, after a test
  // that started servers of its own.
  static void back_to_the_suite_server() {
    ::setenv("CUPS_SERVER", server_->socket().c_str(), 1);
    cupsSetServer(server_->socket().c_str());
    fs::current_path(server_->root());
  }
  static CupsServer* server_;
};
CupsServer* CupsPrinterTest::server_ = nullptr;

TEST_F(CupsPrinterTest, APrintoutIsOneJobOfUtf8Text) {
  auto printer = make_printer("lp", nullptr);  // the server's default: the test queue
  ASSERT_EQ(printer->status(), 223);
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(printer->start(cp437::from_utf8("Velmar Quiz: CURIE, MARIE - BIOLOGY CELLS"), {}).ok());
  for (const char* piece : {"VELMAR QUIZ SCORE SLIP\r\n", "Name: CURIE, MARIE\r\n", "Quiz: BIOLOGY CELLS\r\n",
                            "Score: 9 of 10 (90%)  \x84\x9c\r\n", "\r\nSigned: ________________\r\n"}) {
    ASSERT_TRUE(printer->write(piece).ok());
  }
  ASSERT_TRUE(printer->finish().ok()) << server_->log();
  std::cout << "handing one slip to cupsd took " << seconds_since(start) * 1000 << " ms\n";
  EXPECT_FALSE(printer->printing());

  const auto [id, state] = last_job(server_->queue());
  ASSERT_GT(id, 0);
  EXPECT_EQ(server_->document_of(id),
            "VELMAR QUIZ SCORE SLIP\nName: CURIE, MARIE\nQuiz: BIOLOGY CELLS\nScore: 9 of 10 (90%)  ä£\n\n"
            "Signed: ________________\n");
  EXPECT_EQ(job_end(server_->queue()), IPP_JSTATE_COMPLETED) << server_->log();
  const fs::path pdf = server_->pdf_of(id, 0);
  ASSERT_FALSE(pdf.empty()) << "no PDF from cups-pdf:\n" << server_->log();
  const std::string info = pdf_tool("pdfinfo", pdf);
  EXPECT_NE(info.find("Title:           (Velmar Quiz: CURIE, MARIE - BIOLOGY CELLS)"), std::string::npos)
      << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  // The text comes out of cups-pdf in glyph fonts that pdftotext cannot
  // read back as letters; it still finds the six lines of the slip.
  const std::string text = pdf_tool("pdftotext", pdf, "-");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7) << text;
}

// Printouts of three pages, each ended with end_page() and starting with the
// same line, as a slip's pages start with its header, on the queue with A4
// and then Letter as its default paper: one sheet per page, the first line
// at the same height on each, and the pages fill their sheets (the last
// line one to two lines above the bottom: the sheet holds one line more
// than the page, see sheet_fit.h). Pages of 51, 66 and 72 lines (the
// shortest layout, 3-60-3 and the longest), one with a line of 90
// characters (typed answers in the third column), which must not wrap onto
// a line of its own.
TEST_F(CupsPrinterTest, EachPageFillsOneSheetOnA4AndLetter) {
  const std::string& queue = server_->queue();
  struct Case {
    int lines, columns;
  };
  for (const char* media : {"A4", "Letter"}) {
    ASSERT_EQ(run("lpadmin -p " + queue + " -o PageSize=" + media), 0);
    for (const Case c : {Case{51, 78}, Case{66, 78}, Case{72, 90}, Case{66, 90}}) {
      SCOPED_TRACE(::testing::Message() << media << ", " << c.lines << " lines of " << c.columns);
      auto printer = make_printer("lp:" + queue, nullptr);
      ASSERT_TRUE(printer->start("pages", PageFormat{.lines = c.lines, .columns = c.columns}).ok());
      for (int page = 1; page <= 3; ++page) {
        ASSERT_TRUE(printer->write("    CURIE, MARIE       Printing 101        PRINT QUIZ\r\n").ok());
        for (int line = 2; line <= c.lines; ++line) {
          std::string text = std::to_string(page) + "/" + std::to_string(line) + " ";
          text.resize(line == c.lines ? c.columns : 60, '-');
          ASSERT_TRUE(printer->write(text + "\r\n").ok());
        }
        ASSERT_TRUE(printer->end_page().ok());
      }
      ASSERT_TRUE(printer->finish().ok()) << server_->log();
      const auto [id, state] = last_job(queue);
      ASSERT_EQ(job_end(queue), IPP_JSTATE_COMPLETED) << server_->log();
      const fs::path pdf = server_->pdf_of(id, 10);
      ASSERT_FALSE(pdf.empty()) << server_->log();
      EXPECT_NE(pdf_tool("pdfinfo", pdf).find(std::string(media) == "A4" ? "595 x 842" : "612 x 792"),
                std::string::npos);
      const std::vector<PdfPage> pages = pdf_pages(pdf);
      ASSERT_EQ(pages.size(), 3u);
      const double line_height = pages[0].height / (c.lines + 1.5);
      for (const PdfPage& page : pages) {
        EXPECT_EQ(page.first_top(), pages[0].first_top());
        EXPECT_EQ(page.first_line(), pages[0].first_line());
        const double below = page.height - page.last_bottom();
        EXPECT_GT(below, line_height * 1.0);
        EXPECT_LT(below, line_height * 2.0);
      }
      std::cout << media << ", pages of " << c.lines << " lines of " << c.columns
                << ": 3 sheets, first line at " << pages[0].first_top() << " pt, last line ends "
                << pages[0].height - pages[0].last_bottom() << " pt above the bottom\n";
    }
  }
  ASSERT_EQ(run("lpadmin -p " + queue + " -o PageSize=A4"), 0);
}

// The server vanishes in the middle of a printout: every step after that
// fails within the time limits, or is taken into libcups's buffer and fails
// at the finish, and the printout stays open. Once a server answers again
// (another one here, the default destination of both), the failed step
// repeated prints the whole printout as one job, each piece once.
TEST_F(CupsPrinterTest, AServerThatVanishesMidJob) {
  auto gone = std::make_unique<CupsServer>("_gone");
  ASSERT_TRUE(gone->ready()) << gone->log();
  auto printer = printout_begun();
  gone->stop(SIGKILL);

  std::unique_ptr<CupsServer> back;
  int failures = 0;
  // A failed step: it fails again while no server answers; the student
  // starts one and the step repeated goes through.
  auto fixed = [&](const std::function<Status()>& step) {
    ++failures;
    EXPECT_TRUE(printer->printing());
    EXPECT_FALSE(step().ok());
    if (!back) back = std::make_unique<CupsServer>("_back");
    ASSERT_TRUE(back->ready()) << back->log();
    EXPECT_TRUE(step().ok()) << back->log();
  };
  for (const char* piece : {"THE SECOND LINE\r\n", "", "THE THIRD LINE\r\n"}) {
    auto step = [&] { return *piece != '\0' ? printer->write(piece) : printer->end_page(); };
    const Clock::time_point start = Clock::now();
    const Status sent = step();
    EXPECT_LT(seconds_since(start), 5.0);
    if (!sent.ok()) {
      EXPECT_EQ(sent.error().message.rfind("lp: ", 0), 0u) << sent.error().message;
      std::cout << "after the server vanished, \"" << piece << "\" failed: " << sent.error().message << "\n";
      fixed(step);
    }
  }
  const Clock::time_point start = Clock::now();
  if (const Status finished = printer->finish(); !finished.ok()) {
    std::cout << "after the server vanished, the finish failed: " << finished.error().message << "\n";
    fixed([&] { return printer->finish(); });
  }
  EXPECT_LT(seconds_since(start), 30.0);
  EXPECT_FALSE(printer->printing());
  EXPECT_EQ(failures, 1);
  ASSERT_TRUE(back);
  const auto [id, state] = last_job(back->queue());
  ASSERT_GT(id, 0);
  EXPECT_EQ(back->document_of(id), "THE FIRST LINE\nTHE SECOND LINE\n\fTHE THIRD LINE\n");
  back.reset();
  gone.reset();
  back_to_the_suite_server();
}

// The server is killed mid-job and started again on its spool, where it
// holds the half-streamed job: that job is cancelled once the server
// answers, so no half slip can come out beside the whole one that the
// repeated step prints.
TEST_F(CupsPrinterTest, AServerRestartedMidJobPrintsTheSlipOnce) {
  auto restarted = std::make_unique<CupsServer>("_restarted");
  ASSERT_TRUE(restarted->ready()) << restarted->log();
  auto printer = printout_begun();
  const int first = last_job(restarted->queue()).first;
  restarted->stop(SIGKILL);
  ASSERT_TRUE(printer->write("THE SECOND LINE\r\n").ok());  // into libcups's buffer
  ASSERT_FALSE(printer->finish().ok());
  ASSERT_TRUE(restarted->restart()) << restarted->log();
  ASSERT_TRUE(printer->finish().ok()) << restarted->log();
  const auto [id, state] = last_job(restarted->queue());
  EXPECT_GT(id, first);
  EXPECT_EQ(restarted->document_of(id), "THE FIRST LINE\nTHE SECOND LINE\n");
  ASSERT_EQ(job_end(restarted->queue()), IPP_JSTATE_COMPLETED) << restarted->log();
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, restarted->queue().c_str(), 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < count; ++i) {
    if (jobs[i].id == first) {
      EXPECT_EQ(jobs[i].state, IPP_JSTATE_CANCELED);
    }
  }
  cupsFreeJobs(count, jobs);
  EXPECT_TRUE(restarted->pdf_of(first, 2).empty()) << restarted->log();
  restarted.reset();
  back_to_the_suite_server();
}

TEST_F(CupsPrinterTest, AbandoningCancelsTheJob) {
  auto printer = make_printer("lp:" + server_->queue(), nullptr);
  ASSERT_TRUE(printer->start("half a slip", {}).ok());
  ASSERT_TRUE(printer->write("THE FIRST HALF\r\n").ok());
  printer->abandon();
  EXPECT_FALSE(printer->printing());
  const auto [id, state] = last_job(server_->queue());
  ASSERT_GT(id, 0);
  EXPECT_EQ(state, IPP_JSTATE_CANCELED);
  EXPECT_TRUE(server_->pdf_of(id, 2).empty());
}

TEST_F(CupsPrinterTest, StoppedRejectingOrMissingDestinationIsNotReady) {
  const std::string& queue = server_->queue();
  auto printer = make_printer("lp:" + queue, nullptr);
  EXPECT_EQ(printer->status(), 223);
  ASSERT_EQ(run("cupsdisable " + queue), 0);
  EXPECT_EQ(printer->status(), 0x37);
  ASSERT_EQ(run("cupsenable " + queue), 0);
  EXPECT_EQ(printer->status(), 223);
  ASSERT_EQ(run("cupsreject " + queue), 0);
  EXPECT_EQ(printer->status(), 0x37);
  EXPECT_FALSE(printer->start("refused", {}).ok());
  ASSERT_EQ(run("cupsaccept " + queue), 0);

  const Clock::time_point start = Clock::now();
  auto missing = make_printer("lp:velmar_no_such_queue", nullptr);
  EXPECT_EQ(missing->status(), 0x37);
  EXPECT_FALSE(missing->start("nowhere", {}).ok());
  EXPECT_LT(seconds_since(start), 2.0);
}

// No server at all, and a server that takes the connection but never
// answers: not ready, within the time limits, and printing fails.
TEST(CupsPrinterWithoutServerTest, NotReadyAndNoHang) {
  TempFolder tmp;
  const fs::path nobody = tmp.path() / "nobody.sock";
  const fs::path silent = tmp.path() / "silent.sock";
  int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", silent.c_str());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 8), 0);

  for (const auto& [server, limit] : {std::pair{nobody, 1.0}, std::pair{silent, 5.0}}) {
    cupsSetServer(server.c_str());
    auto printer = make_printer("lp", nullptr);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(printer->status(), 0x37) << server;
    EXPECT_LT(seconds_since(start), limit) << server;
    start = Clock::now();
    EXPECT_FALSE(printer->start("slip", {}).ok()) << server;
    EXPECT_LT(seconds_since(start), limit) << server;
    start = Clock::now();
    EXPECT_FALSE(printer->write("SLIP\r\n").ok()) << server;
    printer->abandon();
    EXPECT_LT(seconds_since(start), limit) << server;
  }
  ::close(listener);
  cupsSetServer(nullptr);
}

}  // namespace
}  // namespace velmar::platform

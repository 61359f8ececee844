// Loading a large quiz, and appending score records to files of very
// different lengths: an append must cost the same however long the file is.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/create_whole.h"
#include "quiz_files/access_numbers.h"
#include "quiz_files/documents.h"
#include "quiz_files/graphics.h"
#include "quiz_files/question_records.h"
#include "quiz_files/quiz_file.h"
#include "quiz_files/quiz_file_writer.h"
#include "quiz_files/quiz_layout.h"
#include "quiz_files/quiz_snapshot.h"
#include "quiz_files/record_source.h"
#include "quiz_files/score_file.h"
#include "quiz_files/scramble.h"

// The benchmark loops name their unused loop variable "_", as the library
// shows; the analyzer takes it for a dead store.
namespace {

using namespace velmar;
using namespace velmar::quiz;
namespace fs = std::filesystem;

struct TempDrive {
  TempDrive() {
    char name[] = "/tmp/velmar-bench-XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    dir = name;
  }
  ~TempDrive() { fs::remove_all(dir); }
  platform::FileSystem files() const { return platform::FileSystem({{'C', dir}}, 'C'); }
  fs::path dir;
};

// 350 large-format questions, 999 access numbers, 19 documents of 40 lines
// and 40 graphics.
QuizModel big_quiz() {
  QuizModel m;
  m.large = true;
  m.header.title = "BENCHMARK QUIZ";
  for (int k = 1; k <= kMaxQuestions; ++k) {
    QuestionRecord q;
    q.code_field = scramble_answer_code('B', fixed_keys());
    q.text = "Question " + std::to_string(k) + std::string(800, '.');
    m.questions.push_back(q);
  }
  for (int i = 1; i <= kMaxAccessNumbers; ++i) m.access_numbers.push_back(100000 + i);
  for (int d = 1; d <= kMaxDocuments; ++d)
    m.documents.push_back(
        Document{"DOC" + std::to_string(d) + ".TXT", std::vector<std::string>(40, "text"), '1', 0});
  for (int g = 1; g <= kMaxGraphics; ++g) m.graphics.push_back(Graphic{"PIC" + std::to_string(g), "", ""});
  return m;
}

void BM_LoadLargeQuiz(benchmark::State& state) {
  TempDrive drive;
  platform::FileSystem files = drive.files();
  if (!files.write_text("C:\\BIG.QIZ", *write_quiz_file(big_quiz())).ok()) std::abort();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    auto quiz = open_quiz_file(files, "C:\\BIG.QIZ");
    if (!quiz) std::abort();
    auto tables = read_quiz_tables(*quiz);
    if (!tables || tables->graphics.names.size() != kMaxGraphics) std::abort();
    benchmark::DoNotOptimize(tables->documents.entries.data());
  }
}
BENCHMARK(BM_LoadLargeQuiz)->Unit(benchmark::kMicrosecond);

// The loading of an attempt: the same quiz opened and copied (questions,
// documents, pictures), and its tables read from the copy. copy_KB is the
// heap the copy holds while the attempt runs.
void BM_LoadAttemptCopy(benchmark::State& state) {
  TempDrive drive;
  platform::FileSystem files = drive.files();
  if (!files.write_text("C:\\BIG.QIZ", *write_quiz_file(big_quiz())).ok()) std::abort();
  double held = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    const std::size_t before = ::mallinfo2().uordblks;
    auto live = open_quiz_file(files, "C:\\BIG.QIZ");
    if (!live) std::abort();
    auto copy = snapshot_quiz(live->source());
    if (!copy) std::abort();
    auto tables = read_quiz_tables(*copy);
    if (!tables || tables->graphics.names.size() != kMaxGraphics) std::abort();
    held = static_cast<double>(::mallinfo2().uordblks - before);
    benchmark::DoNotOptimize(tables->documents.entries.data());
  }
  state.counters["copy_KB"] = held / 1024;
}
BENCHMARK(BM_LoadAttemptCopy)->Unit(benchmark::kMicrosecond);

// 20 questions, 5 of them typed: L = 2*20 + 19*5 + 48 = 183.
std::vector<bool> typed_questions() {
  std::vector<bool> typed(20, false);
  for (int q = 0; q < 5; ++q) typed[static_cast<std::size_t>(q) * 4] = true;
  return typed;
}

ScoreRecord bench_record() {
  ScoreRecord r;
  r.student_name = "BENCH, MARK";
  r.points = 20;
  r.score = 17;
  r.percent = score_percent(17, 20);
  r.date_text = "12-22-2026";
  r.time_text = "10:15:00";
  for (bool t : typed_questions()) r.answers.push_back(ScoreAnswer{true, '+', t ? "PHOTOSYNTHESIS" : "C"});
  return r;
}

// Appends to a score file that holds state.range(0) records. After each
// append the header's last-record number is set back (not timed), so every
// append meets the same file and writes the same record place.
void BM_AppendScoreRecord(benchmark::State& state) {
  const auto records = static_cast<int>(state.range(0));
  TempDrive drive;
  platform::FileSystem files = drive.files();
  ScoreFileHeader header = make_score_header(typed_questions());
  const ScoreRecord record = bench_record();
  header.last_record = static_cast<std::int16_t>(records + 1);
  std::string bytes = encode_score_header(header);
  const std::string one = format_score_record(header, record);
  bytes.reserve(bytes.size() + one.size() * static_cast<std::size_t>(records));
  for (int i = 0; i < records; ++i) bytes += one;
  if (!files.write_text("C:\\BENCH.SCR", bytes).ok()) std::abort();
  auto make = [&]() -> platform::Result<ScoreFileHeader> { return header; };

  auto file = files.open("C:\\BENCH.SCR", platform::OpenMode::read_write);
  if (!file) std::abort();
  FileRecordSource source(std::move(*file));
  const std::string original_header = bytes.substr(0, 6);
  if (!source.sync().ok()) std::abort();  // the file's creation is not the append's cost
  for (auto _ : state) {                  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    if (!append_score_record(source, make, record).ok()) std::abort();
    state.PauseTiming();
    if (!source.write_at(0, original_header).ok() || !source.sync().ok()) std::abort();
    state.ResumeTiming();
  }
}
// The 2-byte last-record number of the header counts at most 32,767 records.
BENCHMARK(BM_AppendScoreRecord)->Arg(10)->Arg(10000)->Arg(32000)->Unit(benchmark::kMicrosecond);

// Making a new score file whole: /0 through an unnamed file given its name
// once synced, /1 through a named temporary file (where the file system has
// no unnamed files). The new file is removed between the iterations.
void BM_MakeScoreFile(benchmark::State& state) {
  TempDrive drive;
  const platform::FileSystem files = drive.files();
  const std::string header = encode_score_header(make_score_header(typed_questions()));
  platform::WholeFileFault named;
  if (state.range(0) == 1) {
    named = [](platform::WholeFileStep at) -> platform::Status {
      if (at == platform::WholeFileStep::opening_unnamed) return platform::Error{};
      return platform::ok_status();
    };
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    auto made = platform::create_file_whole(files, "C:\\BENCH.SCR", header, named);
    if (!made || !*made) std::abort();
    state.PauseTiming();
    fs::remove(drive.dir / "BENCH.SCR");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MakeScoreFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same without the disk: what the append itself computes and copies.
void BM_AppendScoreRecordInMemory(benchmark::State& state) {
  const auto records = static_cast<int>(state.range(0));
  ScoreFileHeader header = make_score_header(typed_questions());
  const ScoreRecord record = bench_record();
  header.last_record = static_cast<std::int16_t>(records + 1);
  std::string bytes = encode_score_header(header);
  const std::string one = format_score_record(header, record);
  for (int i = 0; i < records; ++i) bytes += one;
  MemoryRecordSource source(bytes);
  auto make = [&]() -> platform::Result<ScoreFileHeader> { return header; };
  const std::string original_header = bytes.substr(0, 6);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    if (!append_score_record(source, make, record).ok()) std::abort();
    if (!source.write_at(0, original_header).ok()) std::abort();
  }
}
BENCHMARK(BM_AppendScoreRecordInMemory)->Arg(10)->Arg(10000)->Arg(32000);

}  // namespace

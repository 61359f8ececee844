// Importing a 1,000-question GIFT bank as teachers' banks come: mostly
// multiple choice with feedback, short answers, exact numbers, true/false,
// matching, some [html] and [markdown] texts and a category every 50
// questions. The reader alone, the source it makes, and the whole command
// from the file to the written source (which holds the first 350).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "quizfile/commands.h"
#include "quizfile/import_formats.h"

namespace {

using namespace velmar::tools;

// Builds the bank as one string, question by question. The text depends only on the count, so each
// benchmark that asks for 1,000 questions gets the same bytes. The remainder of k by 8 picks the
// kind, which gives 125 questions of each kind in 1,000.
std::string generated_bank(int questions) {
  std::string gift = "// A generated bank\n\n";
  for (int k = 1; k <= questions; ++k) {
    const std::string n = std::to_string(k);
    // Integer division numbers the parts: question 1 opens Part 1, question 51 opens Part 2 and
    // question 951 opens Part 20. The blank line ends the category line before the question's
    // title starts.
    if (k % 50 == 1) gift += "$CATEGORY: $course$/top/Part " + std::to_string(k / 50 + 1) + "\n\n";
    gift += "::Q" + n + "::";
    switch (k % 8) {
      case 0:
        // Blank lines separate GIFT questions, so the line breaks inside the braces stay single
        // and only the end has two.
        gift +=
            "Which organelle of cell " + n +
            " releases energy? {\n\t=Mitochondrion#Right, it makes ATP.\n\t~Nucleus#No, it holds the DNA.\n"
            "\t~Ribosome\n\t~Cell wall\n\t####Mitochondria are the cell's power plants.\n}\n\n";
        break;
      case 1:
        gift += "The smallest unit of information number " + n + " is a {=bit =binary digit}.\n\n";
        break;
      case 2:
        gift += "[html]<p>What is <b>H<sub>2</sub>O</b>&nbsp;number " + n +
                " called?</p>{=water =H2O ####<p>Water, of course.</p>}\n\n";
        break;
      case 3:
        gift += "[markdown]Which of these is **not** a mammal (" + n + ")? {~Whale ~Bat =Shark ~Dog}\n\n";
        break;
      case 4: gift += "Plant cell " + n + " has a cell wall.{TRUE#Animal cells do not.#Yes.}\n\n"; break;
      case 5: gift += "How many chromosomes does body cell " + n + " have? {#46}\n\n"; break;
      case 6:
        gift += "Match scientists (" + n +
                "). {\n=Darwin -> Natural selection\n=Mendel -> Heredity\n=Fleming -> Penicillin\n}\n\n";
        break;
      default:
        // The last name holds a letter outside ASCII, so the reader also meets a multi-byte
        // character.
        gift += "Who wrote On the Origin of Species (" + n +
                ")? {~%-25%Gregor Mendel =Charles Darwin ~Louis Pasteur ~Marie Sk\u0142odowska}\n\n";
        break;
    }
  }
  return gift;
}

void BM_ReadGiftBank(benchmark::State& state) {
  const std::string gift = generated_bank(1000);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    // The bank is built before the loop, so only the reading is timed; DoNotOptimize keeps the
    // unused result from being dropped.
    benchmark::DoNotOptimize(read_gift(gift, "bank.gift"));
  }
  state.counters["bank_bytes"] = static_cast<double>(gift.size());
}
BENCHMARK(BM_ReadGiftBank)->Unit(benchmark::kMillisecond);

void BM_GiftBankToSource(benchmark::State& state) {
  // Read once outside the loop, so the timing covers only the making of the source.
  const ImportResult imported = read_gift(generated_bank(1000), "bank.gift");
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    // A new list for each pass, so warnings do not pile up over the iterations.
    std::vector<std::string> warnings;
    benchmark::DoNotOptimize(imported_source(imported, "bank.gift", "bank", warnings));
  }
}
BENCHMARK(BM_GiftBankToSource)->Unit(benchmark::kMillisecond);

void BM_ImportGiftBankCommand(benchmark::State& state) {
  // The process ID in the folder name keeps benchmark processes running at the same time out of
  // each other's files.
  const auto dir =
      std::filesystem::temp_directory_path() / ("velmar-gift-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string bank = (dir / "bank.gift").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command opens it.
  std::ofstream(bank, std::ios::binary) << generated_bank(1000);
  const std::string source = (dir / "bank.toml").string();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    std::istringstream in;
    std::ostringstream out, err;
    CommandIo io{in, out, err, false, {}};
    if (run_quizfile({"import", bank, "-o", source}, io) != 0) state.SkipWithError(err.str().c_str());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportGiftBankCommand)->Unit(benchmark::kMillisecond);

}  // namespace

// Importing a Moodle XML bank of 1,000 questions (multiple choice, true/false
// and short answers in HTML, with feedback) of which 50 show a picture of
// 800 x 600 colour pixels (a bank of 7 MB): reading the bank alone, and the whole command
// that writes the source and the pictures it links.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "platform/temp_folder.h"
#include "quizfile/moodle_xml.h"
#include "tools/command_runner.h"
#include "tools/moodle_bank.h"

namespace {

using velmar::platform::testing::TempFolder;

// A colour picture the size of a screenshot: flat bands and a disc, like a
// diagram, with a photo-like noisy patch in a corner, so that it
// compresses about as a real one does (some 100 KB). `seed` varies it.
std::string colour_png(int seed) {
  const int width = 800;
  const int height = 600;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t noise = 2463534242U + static_cast<std::uint32_t>(seed);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int dx = x - 400 - seed;
      const int dy = y - 300;
      const bool disc = dx * dx + dy * dy < 150 * 150;
      const bool patch = x < 200 && y < 150;
      for (int c = 0; c < 3; ++c) {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        const int band = (y / 40 + c + seed) % 4 * 60;
        const int level = patch ? static_cast<int>(noise % 256) : disc ? 230 - c * 40 : band;
        rgb[(static_cast<std::size_t>(y) * width + x) * 3 + c] = static_cast<std::uint8_t>(level);
      }
    }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
  out.resize(size);
  return out;
}

constexpr std::string_view kTrueFalseEnd =
    "</i> holds.</p>]]></text></questiontext>\n"
    "    <answer fraction=\"100\"><text>true</text><feedback><text>Yes.</text></feedback></answer>\n"
    "    <answer fraction=\"0\"><text>false</text><feedback><text>No.</text></feedback></answer>\n"
    "  </question>\n";
constexpr std::string_view kShortAnswerMiddle =
    ".</p>]]></text></questiontext>\n    <usecase>0</usecase>\n"
    "    <answer fraction=\"100\"><text>word";

std::string thousand_questions() {
  std::string questions;
  auto add = [&](std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) questions += part;
  };
  for (int k = 0; k < 1000; ++k) {
    const std::string n = std::to_string(k);
    if (k % 20 == 0) {
      add({velmar::testing::moodle_choice("Q" + n, "What does picture <b>" + n + "</b> show?",
                                          "picture " + n + ".png", colour_png(k))});
    } else if (k % 3 == 0) {
      add({"  <question type=\"truefalse\">\n    <name><text>Q", n,
           "</text></name>\n    <questiontext format=\"html\"><text><![CDATA[<p>Statement <i>", n,
           kTrueFalseEnd});
    } else if (k % 3 == 1) {
      add({"  <question type=\"shortanswer\">\n    <name><text>Q", n,
           "</text></name>\n    <questiontext format=\"html\"><text><![CDATA[<p>Name ", n, kShortAnswerMiddle,
           n, "</text><feedback><text>Right.</text></feedback></answer>\n  </question>\n"});
    } else {
      add({velmar::testing::moodle_choice("Q" + n, "Which is right in " + n + "?")});
    }
  }
  return velmar::testing::moodle_bank(questions);
}

void BM_ReadMoodleBank(benchmark::State& state) {
  const std::string bank = thousand_questions();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    auto imported = velmar::tools::read_moodle_xml(bank, "bank.xml");
    if (!imported.error.empty() || imported.questions.size() != 1000 || imported.pictures.size() != 50)
      state.SkipWithError("the bank did not read as written");
    benchmark::DoNotOptimize(imported);
  }
  state.counters["bank_MB"] = static_cast<double>(bank.size()) / 1e6;
}
BENCHMARK(BM_ReadMoodleBank)->Unit(benchmark::kMillisecond);

void BM_ImportMoodleBank(benchmark::State& state) {
  TempFolder dir;
  const std::string bank = dir.write("bank.xml", thousand_questions()).string();
  const std::string source = (dir / "out" / "bank.toml").string();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): unused by design
    auto r = velmar::testing::run_command({"import", bank, "-o", source, "--force"});
    if (r.code != 0) state.SkipWithError(r.err.c_str());
  }
}
BENCHMARK(BM_ImportMoodleBank)->Unit(benchmark::kMillisecond);

}  // namespace

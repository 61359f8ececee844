// build writes a character the code page lacks as its closest letters and
// warns, naming the line and both characters; --strict refuses it.
#include <gtest/gtest.h>

#include "quizfile/quiz_model_io.h"
#include "tools/command_runner.h"
#include "tools/source_fixture.h"

namespace velmar::tools {
namespace {

using platform::testing::TempFolder;
using testing::run_command;

const char* const kSource =
    "title = 'São Paulo'\n"
    "course = 'Geography'\n"
    "[[question]]\n"
    "key = 'A'\n"
    "text = '''\n"
    "Where is Łódź? A) Poland B) Brazil'''\n"
    "[[document]]\n"
    "name = 'D.TXT'\n"
    "text = '''\n"
    "Œuvre “quoted” €'''\n";

TEST(CodePageBuild, ClosestLettersWithAWarningEach) {
  TempFolder dir;
  const std::string source = dir.write("geo.toml", kSource).string();
  const std::string qiz = (dir / "GEO.QIZ").string();
  auto built = run_command({"build", source, "-o", qiz});
  ASSERT_EQ(built.code, kExitOk) << built.err;
  const std::string warn = "velmar-quizfile: warning: " + source;
  EXPECT_EQ(built.err,
            warn + ":1: the character 'ã' (U+00E3) is not in code page 437; it is written as 'a'\n" + warn +
                ":6: the character 'Ł' (U+0141) is not in code page 437; it is written as 'L'\n" + warn +
                ":6: the character 'ź' (U+017A) is not in code page 437; it is written as 'z'\n" + warn +
                ":10: the character 'Œ' (U+0152) is not in code page 437; it is written as 'OE'\n" + warn +
                ":10: the character '“' (U+201C) is not in code page 437; it is written as '\"'\n" + warn +
                ":10: the character '”' (U+201D) is not in code page 437; it is written as '\"'\n" + warn +
                ":10: the character '€' (U+20AC) is not in code page 437; it is written as '?'\n");
  auto model = read_quiz_model(TempFolder::read(qiz));
  ASSERT_TRUE(model.ok()) << model.error().message;
  EXPECT_EQ(model->header.title.substr(0, 9), "Sao Paulo");
  // The literal is split after \xA2 because a hex escape takes in every hex digit that follows,
  // and the 'd' is one.
  EXPECT_EQ(model->questions[0].text.substr(0, 14),
            "Where is L\xA2"
            "dz?");
  ASSERT_EQ(model->documents.size(), 1u);
  // One character may become two: 'Œ' is written as "OE", so the stored line is longer than its
  // source.
  EXPECT_EQ(model->documents[0].lines[0], "OEuvre \"quoted\" ?");
}

TEST(CodePageBuild, StrictRefusesTheFirstSuchCharacter) {
  TempFolder dir;
  const std::string source = dir.write("geo.toml", kSource).string();
  const std::string qiz = (dir / "GEO.QIZ").string();
  auto built = run_command({"build", source, "-o", qiz, "--strict"});
  EXPECT_EQ(built.code, kExitFailure);
  EXPECT_EQ(built.err, "velmar-quizfile: " + source +
                           ":1: the character 'ã' (U+00E3) is not in code page 437; write it another way\n");
  EXPECT_FALSE(std::filesystem::exists(qiz));
}

}  // namespace
}  // namespace velmar::tools

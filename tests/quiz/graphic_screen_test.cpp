// [F3]: a graphic on the picture screen, on the headless console whose
// picture layer records what was shown.
#include "quiz/graphic_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen_golden.h"
#include "quiz/viewer_hooks.h"
#include "section_fixture.h"

namespace velmar::quiz {
namespace {

namespace scan = platform::scan;
using platform::PictureMode;
using platform::Rgb;
using testing::page_text;

const char* const kQuestion = "Where is it? [MAP.BMP] A) Here B) There";

// The full picture has its left half set, the half-height one its top half:
// which of the two was taken shows in the frame.
std::string left_half_set(int rows) {
  std::string image;
  for (int y = 0; y < rows; ++y) image += std::string(30, '\xFF') + std::string(30, '\0');
  return image;
}
std::string top_half_set() {
  return std::string(kHalfImageBytes / 2, '\xFF') + std::string(kHalfImageBytes / 2, '\0');
}

QuizModel graphic_quiz() {
  QuizModel m = fixture::quiz(0);
  m.questions = {fixture::question('A', kQuestion)};
  m.header.title = "BIOLOGY FINAL";
  m.header.course_title = "BIOLOGY 101";
  m.graphics.push_back(Graphic{"CHART", {}, {}});
  m.graphics.push_back(Graphic{"MAP", left_half_set(kFullImageHeight), top_half_set()});
  return m;
}

// A section world whose quiz file holds the two graphics.
struct GraphicWorld : testing::SectionWorld {
  GraphicScheme scheme;

  explicit GraphicWorld(PictureMode mode, std::string bytes = fixture::bytes_of(graphic_quiz()))
      : SectionWorld({fixture::question('A', kQuestion)}) {
    run.quiz.emplace(fixture::open_or_throw(std::move(bytes)));
    auto tables = read_quiz_tables(*run.quiz);
    if (!tables) throw std::runtime_error(tables.error().message);
    run.tables = std::move(*tables);
    con.pictures().set_mode(mode);
    run.graphics_available = mode != PictureMode::none;
  }

  std::string show(std::string_view name, const std::vector<int>& links = {}) {
    return show_graphic(program, run, scheme, name, links);
  }
  const platform::WatchingKeyboard::Wait& wait(std::size_t i) const { return keys.seen.at(i); }
};

Rgb rgb(long palette_value) {
  auto part = [&](int shift) {
    return static_cast<std::uint8_t>((((palette_value >> shift) & 63) * 255 + 31) / 63);
  };
  return Rgb{part(0), part(8), part(16)};
}

TEST(GraphicScreen, PixelFormShowsTheFullPictureInItsBorderWithTheSchemeLine) {
  GraphicWorld w(PictureMode::pixels);
  w.script().key("x");
  EXPECT_EQ(w.show("map.bmp"), "x");

  ASSERT_EQ(w.keys.seen.size(), 1u);
  const auto& shown = w.wait(0);
  ASSERT_TRUE(shown.picture);
  const platform::PictureFrame& frame = *shown.picture;
  EXPECT_EQ(frame.mode, PictureMode::pixels);
  EXPECT_EQ(frame.top_row, 3);
  EXPECT_EQ(frame.rows, 22);
  ASSERT_EQ(frame.width, 640);
  // The frame starts at canvas line 38 (text row 3 of 25 over 480 lines).
  const int top = 38;
  EXPECT_EQ(frame.at(79, 49 - top), 1);  // the picture's left half
  EXPECT_EQ(frame.at(79 + 239, 432 - top), 1);
  EXPECT_EQ(frame.at(79 + 240, 49 - top), 0);  // its right half
  EXPECT_EQ(frame.at(558 + 3, 200 - top), 1);  // the innermost rectangle
  EXPECT_EQ(frame.at(558 + 9, 441 - top), 1);  // the outermost one's corner
  EXPECT_EQ(frame.at(558 + 2, 200 - top), 0);
  EXPECT_EQ(frame.colours[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(frame.colours[1], (Rgb{255, 255, 255}));

  // The key line above the picture, the scheme's number and [TAB] below it.
  EXPECT_SCREEN(shown.page, R"(

                                  Press any key.






















         1                Press [TAB] to change colors.)");
  EXPECT_FALSE(shown.cursor_visible);
  EXPECT_EQ(shown.cursor_row, 2);
  // Taken off again, on a cleared screen the caller draws over.
  EXPECT_FALSE(w.con.pictures().shown());
  EXPECT_EQ(platform::screen_text(w.con), std::string(24, '\n'));
}

TEST(GraphicScreen, CellFormShowsTheHalfHeightPictureUnderRowOne) {
  GraphicWorld w(PictureMode::cells);
  w.script().key("\r");
  EXPECT_EQ(w.show("MAP"), "\r");
  const auto& shown = w.wait(0);
  ASSERT_TRUE(shown.picture);
  const platform::PictureFrame& frame = *shown.picture;
  EXPECT_EQ(frame.mode, PictureMode::cells);
  EXPECT_EQ(frame.top_row, 2);
  EXPECT_EQ(frame.rows, 24);
  ASSERT_EQ(frame.height, 192);
  EXPECT_EQ(frame.at(79, 0), 1);
  EXPECT_EQ(frame.at(79 + 479, 95), 1);
  EXPECT_EQ(frame.at(79, 96), 0);
  EXPECT_EQ(frame.at(78, 0), 0);
  // Only the key line, in row 1.
  EXPECT_SCREEN(shown.page, R"(
                                  Press any key.)");
  EXPECT_EQ(shown.cursor_row, 1);
}

TEST(GraphicScreen, TabSwapsTheColoursThenStepsToTheNextScheme) {
  GraphicWorld w(PictureMode::pixels);
  w.script().key("\t").key("\t").key("\t").key("q");
  EXPECT_EQ(w.show("MAP"), "q");
  ASSERT_EQ(w.keys.seen.size(), 4u);
  const Rgb white = rgb(4144959), black = rgb(0), grey = rgb(657930);
  const struct {
    const char* number;
    Rgb zero, one;
  } expected[] = {{" 1 ", black, white}, {" 2 ", white, black}, {" 3 ", white, grey}, {" 4 ", grey, white}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(page_text(w.wait(i).page, 25, 9, 3), expected[i].number);
    EXPECT_EQ(w.wait(i).picture->colours[0], expected[i].zero);
    EXPECT_EQ(w.wait(i).picture->colours[1], expected[i].one);
  }
  // The scheme stays for the next graphic of the attempt.
  EXPECT_EQ(w.scheme.scheme, 2);
  EXPECT_TRUE(w.scheme.swapped);
}

TEST(GraphicScreen, SchemesWrapAfterElevenInColourAndAfterThreeInBlackAndWhite) {
  const struct {
    bool colour;
    GraphicScheme from, to;
  } cases[] = {
      {true, {11, true}, {1, false}}, {true, {3, true}, {4, false}},  {false, {3, true}, {1, false}},
      {false, {2, true}, {3, false}}, {false, {1, false}, {1, true}},
  };
  for (const auto& c : cases) {
    GraphicScheme s = c.from;
    next_scheme(s, c.colour);
    EXPECT_EQ(s.scheme, c.to.scheme) << c.colour << " " << c.from.scheme;
    EXPECT_EQ(s.swapped, c.to.swapped) << c.colour << " " << c.from.scheme;
  }
  // Scheme 11 takes the last two palette values.
  const auto colours = scheme_colours({11, false});
  EXPECT_EQ(colours[0], rgb(2560));
  EXPECT_EQ(colours[1], rgb(3289650));
}

TEST(GraphicScreen, PageLinksListTheOtherGraphicKeys) {
  {
    GraphicWorld w(PictureMode::pixels);
    w.script().ext(scan::f5);
    EXPECT_EQ(w.show("MAP", {2, 5, 11}), platform::extended_key(scan::f5));
    const auto& page = w.wait(0).page;
    EXPECT_EQ(page_text(page, 1, 26, 28), "For another graphic press...");
    EXPECT_EQ(page_text(page, 2, 32, 19), "[F2]  [F5]  [F11]  ");
    EXPECT_EQ(page_text(page, 2, 31, 1), " ");
  }
  {
    GraphicWorld w(PictureMode::cells);
    w.script().key("a");
    w.show("MAP", {1, 2});
    const auto& page = w.wait(0).page;
    EXPECT_EQ(page_text(page, 1, 35, 12), "[F1]  [F2]  ");
    EXPECT_EQ(page_text(page, 1, 26, 9), std::string(9, ' '));
  }
  {
    // One graphic link: nothing else to choose.
    GraphicWorld w(PictureMode::pixels);
    w.script().key("a");
    w.show("MAP", {4});
    EXPECT_EQ(page_text(w.wait(0).page, 2, 35, 14), "Press any key.");
    EXPECT_EQ(page_text(w.wait(0).page, 1, 26, 28), std::string(28, ' '));
  }
}

TEST(GraphicScreen, BeepsAndShowsNothingWhenTheGraphicCannotBeShown) {
  std::string cut = fixture::bytes_of(graphic_quiz());
  cut.resize(cut.size() - 600);  // the last records of MAP's half-height picture are missing
  const struct {
    const char* what;
    PictureMode mode;
    std::string bytes;
    const char* name;
  } cases[] = {
      {"unknown name", PictureMode::pixels, fixture::bytes_of(graphic_quiz()), "ATLAS.BMP"},
      {"empty name", PictureMode::pixels, fixture::bytes_of(graphic_quiz()), ".BMP"},
      {"no mode", PictureMode::none, fixture::bytes_of(graphic_quiz()), "MAP"},
      {"picture cut short", PictureMode::cells, cut, "MAP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GraphicWorld w(c.mode, c.bytes);
    w.script().key("a");
    EXPECT_EQ(w.show(c.name), "");
    EXPECT_EQ(w.con.beep_count(), 1u);
    EXPECT_TRUE(w.keys.seen.empty());
    EXPECT_FALSE(w.con.pictures().shown());
  }
}

TEST(GraphicScreen, DirectoryNamingRecordsOutsideTheFileBeeps) {
  // Three names, but the file ends after the first two slots.
  QuizModel m = graphic_quiz();
  std::string bytes = fixture::bytes_of(m);
  m.graphics.push_back(Graphic{"GLOBE", {}, {}});
  const std::string longer = fixture::bytes_of(m);
  ASSERT_GT(longer.size(), bytes.size());
  GraphicWorld w(PictureMode::cells, longer.substr(0, bytes.size()));
  EXPECT_EQ(w.show("GLOBE"), "");
  EXPECT_EQ(w.con.beep_count(), 1u);
  EXPECT_TRUE(w.keys.seen.empty());
  // The graphics the file does hold are still shown.
  w.script().key("b");
  EXPECT_EQ(w.show("MAP"), "b");
}

TEST(GraphicScreen, F3OnAQuestionShowsThePictureAndTheQuestionComesBack) {
  GraphicWorld w(PictureMode::pixels);
  install_viewer_hooks(w.run);
  w.script().ext(scan::f3).key("\t").key("z").key(testing::esc()).key("Y");
  w.section(Section::graded);
  ASSERT_GE(w.keys.seen.size(), 4u);
  const auto& before = w.wait(0);
  EXPECT_FALSE(before.picture);
  EXPECT_TRUE(w.wait(1).picture);
  EXPECT_TRUE(w.wait(2).picture);
  const auto& after = w.wait(3);
  EXPECT_FALSE(after.picture);
  // "z" went nowhere: the question is as it was.
  EXPECT_EQ(after.page, before.page);
  EXPECT_EQ(after.cursor_row, before.cursor_row);
  EXPECT_EQ(after.cursor_col, before.cursor_col);
  EXPECT_EQ(after.cursor_visible, before.cursor_visible);
  EXPECT_EQ(after.beeps, before.beeps);
}

}  // namespace
}  // namespace velmar::quiz

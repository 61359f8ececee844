// [F3]: a graphic on the picture screen, on the headless console whose
// picture layer records what was shown.
#include "quiz/graphic_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/box.h"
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

// The link carries the .BMP extension while the quiz stores the graphic as plain MAP, so following
// it relies on the extension being dropped.
const char* const kQuestion = "Where is it? [MAP.BMP] A) Here B) There";

// The full picture has its left half set, the half-height one its top half:
// which of the two was taken shows in the frame.
std::string left_half_set(int rows) {
  std::string image;
  // A row is 60 bytes, one bit a pixel: 30 bytes of ones set columns 0 to 239 and 30 zero bytes
  // clear columns 240 to 479.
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
  // CHART has no image data and comes first, so finding MAP takes a lookup by name and not just
  // the first entry.
  m.graphics.push_back(Graphic{"CHART", {}, {}});
  m.graphics.push_back(Graphic{"MAP", left_half_set(kFullImageHeight), top_half_set()});
  return m;
}

// A section world whose quiz file holds the two graphics.
struct GraphicWorld : testing::SectionWorld {
  GraphicScheme scheme;

  // The bytes can be replaced by a shortened file, while the section's question stays the same.
  // Both the picture layer's mode and the run's availability flag follow from the one mode
  // argument.
  explicit GraphicWorld(PictureMode mode, std::string bytes = fixture::bytes_of(graphic_quiz()))
      : SectionWorld({fixture::question('A', kQuestion)}) {
    // The file has to be open before its tables can be read from it. A failure in either step
    // throws, so a test never goes on with a half-built world.
    run.quiz.emplace(fixture::open_or_throw(std::move(bytes)));
    auto tables = read_quiz_tables(*run.quiz);
    if (!tables) throw std::runtime_error(tables.error().message);
    run.tables = std::move(*tables);
    con.pictures().set_mode(mode);
    run.graphics_available = mode != PictureMode::none;
  }

  // Returns the key that ended the screen, or an empty string when nothing was shown. The scheme
  // belongs to the world, so colour changes carry over to a later call.
  std::string show(std::string_view name, const std::vector<int>& links = {}) {
    return show_graphic(program, run, scheme, name, links);
  }
  // What the console held at the i-th wait for a key, counted from 0. An index past the last wait
  // throws.
  const platform::WatchingKeyboard::Wait& wait(std::size_t i) const { return keys.seen.at(i); }
};

// Unpacks three 6-bit parts, red in the lowest byte, then green and blue, and scales 0..63 to
// 0..255. For example 657930 is 10 in each part, and (10 * 255 + 31) / 63 gives 40.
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

// A full picture with the given pixels set (x, y).
std::string picture_with(const std::vector<std::pair<int, int>>& pixels) {
  std::string image(kFullImageBytes, '\0');
  for (auto [x, y] : pixels) {
    char& byte = image[static_cast<std::size_t>(y) * 60 + x / 8];
    byte = static_cast<char>(byte | (0x80 >> (x % 8)));
  }
  return image;
}

// A 120 x 80 outline in the middle of the picture, as a small PBM becomes.
std::string small_outline() {
  std::vector<std::pair<int, int>> pixels;
  for (int x = 180; x < 300; ++x) pixels.insert(pixels.end(), {{x, 152}, {x, 231}});
  for (int y = 152; y < 232; ++y) pixels.insert(pixels.end(), {{180, y}, {299, y}});
  return picture_with(pixels);
}

TEST(GraphicScreen, CellFormEnlargesThePictureInABoxWithTheSchemeLine) {
  QuizModel m = graphic_quiz();
  m.graphics[1].full_image = small_outline();
  GraphicWorld w(PictureMode::cells, fixture::bytes_of(m));
  w.script().key("\r");
  EXPECT_EQ(w.show("MAP"), "\r");
  const auto& shown = w.wait(0);
  ASSERT_TRUE(shown.picture);
  const platform::PictureFrame& frame = *shown.picture;
  EXPECT_EQ(frame.mode, PictureMode::cells);
  // 120 x 80 on cells of 10 x 20 pixels: 63 x 21 cells keep its aspect.
  ASSERT_EQ(frame.width, 120);
  ASSERT_EQ(frame.height, 80);
  EXPECT_EQ(frame.at(0, 0), 1);
  EXPECT_EQ(frame.at(119, 79), 1);
  EXPECT_EQ(frame.at(1, 1), 0);
  EXPECT_EQ(frame.top_row, 3);
  EXPECT_EQ(frame.rows, 21);
  EXPECT_EQ(frame.left_col, 9);
  EXPECT_EQ(frame.cols, 63);
  // Scheme 1 in PC colours: white on black.
  EXPECT_EQ(frame.colours[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(frame.colours[1], (Rgb{255, 255, 255}));
  // The key line on row 1, the box around the picture, the scheme line.
  const std::string inside = "       ║" + std::string(63, ' ') + "║";
  std::string expected = "\n                                  Press any key.\n       ╔";
  for (int i = 0; i < 63; ++i) expected += "═";
  expected += "╗\n";
  for (int r = 0; r < 21; ++r) expected += inside + "\n";
  expected += "       ╚";
  for (int i = 0; i < 63; ++i) expected += "═";
  expected += "╝\n         1                Press [TAB] to change colors.";
  EXPECT_SCREEN(shown.page, expected);
  EXPECT_EQ(shown.cursor_row, 1);
}

TEST(GraphicScreen, CellFormFitsEachPictureWithItsAspect) {
  std::vector<std::pair<int, int>> line;
  line.reserve(480);
  for (int x = 0; x < 480; ++x) line.emplace_back(x, 300);
  const struct {
    const char* what;
    std::string image;
    platform::CellShape cell;
    int width, height;  // the frame: the drawn part
    platform::Box box;  // the cells it covers
  } cases[] = {
      {"small outline", small_outline(), {10, 20}, 120, 80, {.row = 3, .col = 9, .width = 63, .height = 21}},
      {"left half",
       left_half_set(kFullImageHeight),
       {10, 20},
       240,
       384,
       {.row = 3, .col = 28, .width = 26, .height = 21}},
      {"one pixel",
       picture_with({{239, 191}}),
       {10, 20},
       1,
       1,
       {.row = 3, .col = 20, .width = 42, .height = 21}},
      {"corners, console font",
       picture_with({{0, 0}, {479, 383}}),
       {8, 16},
       480,
       384,
       {.row = 3, .col = 14, .width = 53, .height = 21}},
      {"nothing drawn",
       std::string(kFullImageBytes, '\0'),
       {8, 16},
       480,
       384,
       {.row = 3, .col = 14, .width = 53, .height = 21}},
      {"one line", picture_with(line), {10, 20}, 480, 1, {.row = 13, .col = 2, .width = 78, .height = 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::PictureFrame f = graphic_frame(PictureMode::cells, c.image, {}, c.cell);
    EXPECT_EQ(f.width, c.width);
    EXPECT_EQ(f.height, c.height);
    EXPECT_EQ(f.bits.size(), static_cast<std::size_t>(c.width) * c.height);
    EXPECT_EQ((platform::Box{.row = f.top_row, .col = f.left_col, .width = f.cols, .height = f.rows}), c.box);
  }
}

TEST(GraphicScreen, EveryTabChangesTheCellFormsColours) {
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour);
    GraphicScheme scheme;
    std::array<int, 2> before = scheme_text_colours(scheme);
    for (int tab = 0; tab < 2 * 11 + 1; ++tab) {
      SCOPED_TRACE(tab);
      next_scheme(scheme, colour);
      const std::array<int, 2> now = scheme_text_colours(scheme);
      EXPECT_NE(now[0], now[1]);
      EXPECT_NE(now, before);
      before = now;
    }
  }
  // Near the palette where they can be: scheme 4 is light grey and blue.
  EXPECT_EQ(scheme_text_colours({4, false}), (std::array<int, 2>{7, 1}));
}

TEST(GraphicScreen, TabSwapsTheColoursThenStepsToTheNextScheme) {
  GraphicWorld w(PictureMode::pixels);
  // Three tabs redraw and wait again, and the q ends the screen, which makes four waits.
  w.script().key("\t").key("\t").key("\t").key("q");
  EXPECT_EQ(w.show("MAP"), "q");
  ASSERT_EQ(w.keys.seen.size(), 4u);
  const Rgb white = rgb(4144959), black = rgb(0), grey = rgb(657930);
  const struct {
    // The number on screen counts colour pairs, not schemes: scheme 1 plain and swapped are 1 and
    // 2, scheme 2 plain and swapped are 3 and 4.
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
    // Changes the scheme in place. An unswapped scheme only becomes swapped; a swapped one moves
    // on to the next number, unswapped, or back to 1 after the last.
    next_scheme(s, c.colour);
    EXPECT_EQ(s.scheme, c.to.scheme) << c.colour << " " << c.from.scheme;
    EXPECT_EQ(s.swapped, c.to.swapped) << c.colour << " " << c.from.scheme;
  }
  // Scheme 11 takes the last two palette values.
  const auto colours = scheme_colours({11, false});
  // 2560 holds only a green part of 10, giving (0, 40, 0); 3289650 holds 50 in each part, giving
  // 202 three times.
  EXPECT_EQ(colours[0], rgb(2560));
  EXPECT_EQ(colours[1], rgb(3289650));
}

TEST(GraphicScreen, PageLinksListTheOtherGraphicKeys) {
  {
    GraphicWorld w(PictureMode::pixels);
    w.script().ext(scan::f5);
    // A listed function key ends the screen and is handed back to the caller as it is.
    EXPECT_EQ(w.show("MAP", {2, 5, 11}), platform::extended_key(scan::f5));
    const auto& page = w.wait(0).page;
    EXPECT_EQ(page_text(page, 1, 26, 28), "For another graphic press...");
    // Each key is followed by two blanks, the last one too: 6 + 6 + 7 = 19 characters.
    EXPECT_EQ(page_text(page, 2, 32, 19), "[F2]  [F5]  [F11]  ");
    EXPECT_EQ(page_text(page, 2, 31, 1), " ");
  }
  {
    GraphicWorld w(PictureMode::cells);
    w.script().key("a");
    w.show("MAP", {1, 2});
    const auto& page = w.wait(0).page;
    // With a single text row, the keys take the place of the prompt and the heading is left out.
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
  // MAP's half-height picture and the last records of its full one are missing.
  cut.resize(cut.size() - kHalfImageBytes - 1200);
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
      {"picture cut short, pixels", PictureMode::pixels, cut, "MAP"},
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
  // Taken before GLOBE is added, because its size marks where the longer file is cut below.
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
  // The same world is used again, so the failed lookup must leave the open quiz file usable.
  EXPECT_EQ(w.show("MAP"), "b");
}

TEST(GraphicScreen, F3OnAQuestionShowsThePictureAndTheQuestionComesBack) {
  GraphicWorld w(PictureMode::pixels);
  // Has to come before the section runs, so that F3 finds the graphic screen.
  install_viewer_hooks(w.run);
  // Waits 0 to 3 are the question, the picture, the picture after the tab, and the question again
  // after z. ESC and Y then leave the section.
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

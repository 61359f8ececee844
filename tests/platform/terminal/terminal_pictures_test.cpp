// Finding the terminal's picture form and keeping the terminal's picture
// in step with the console's picture layer.
#include "platform/terminal/terminal_pictures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <map>
#include <string>

namespace velmar::platform {
namespace {

TEST(TerminalPictures, TheEnvironmentNamesTheFormWhereItCan) {
  using P = PictureProtocol;
  const struct {
    std::map<std::string, std::string> env;
    std::optional<P> protocol;
  } cases[] = {
      {{{"TERM", "xterm-kitty"}}, P::kitty},
      {{{"TERM", "xterm-256color"}, {"KITTY_WINDOW_ID", "1"}}, P::kitty},
      {{{"TERM", "xterm-ghostty"}}, P::kitty},
      {{{"TERM", "xterm-256color"}, {"KONSOLE_VERSION", "230804"}}, P::kitty},
      {{{"TERM", "foot"}}, P::sixel},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}}, P::sixel},
      {{{"TERM", "tmux-256color"}}, P::symbols},
      {{{"TERM", "screen"}}, P::symbols},
      // Inside tmux the outer terminal's variables say nothing.
      {{{"TERM", "xterm-kitty"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, P::symbols},
      {{{"TERM", "linux"}}, P::symbols},
      {{{"TERM", "xterm-256color"}}, std::nullopt},
      {{{"TERM", "vt340"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto getenv = [&](const char* name) -> const char* {
      auto found = c.env.find(name);
      return found == c.env.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(protocol_from_environment(getenv), c.protocol)
        << (c.env.contains("TERM") ? c.env.at("TERM") : "");
  }
}

TEST(TerminalPictures, QueriesEndWithDeviceAttributes) {
  EXPECT_EQ(probe_queries(false), "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\\033[c");
  EXPECT_EQ(probe_queries(true), "\033[14t\033[16t\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\\033[c");
}

TEST(TerminalPictures, RepliesAreReadAndKeysTypedMeanwhileKept) {
  // xterm -ti vt340: sixel (4) among the attributes, sizes answered.
  ProbeReplies r = parse_probe_replies("\033[4;500;800t\033[6;20;10t\033[?63;1;2;4;6;9;15;22c");
  EXPECT_TRUE(r.answered);
  EXPECT_TRUE(r.sixel);
  EXPECT_FALSE(r.kitty);
  EXPECT_EQ(r.cell_width, 10);
  EXPECT_EQ(r.cell_height, 20);
  EXPECT_EQ(r.area_width, 800);
  EXPECT_EQ(r.area_height, 500);
  EXPECT_EQ(r.other, "");

  // kitty answers its query; keys typed before and between the answers stay keys.
  r = parse_probe_replies("a\033_Gi=31;OK\033\\b\033OP\033[?62;22c");
  EXPECT_TRUE(r.kitty);
  EXPECT_FALSE(r.sixel);
  EXPECT_TRUE(r.answered);
  EXPECT_EQ(r.other, "ab\033OP");

  // A refused kitty query, and 4 only as the terminal class is no sixel.
  r = parse_probe_replies("\033_Gi=31;EINVAL:bad\033\\\033[?4;1c");
  EXPECT_FALSE(r.kitty);
  EXPECT_FALSE(r.sixel);

  EXPECT_TRUE(has_device_attributes("x\033[?1;2c"));
  EXPECT_FALSE(has_device_attributes("\033[?1;2"));
  EXPECT_FALSE(has_device_attributes("\033[6;20;10t"));
}

// A terminal that answers slowly: the kitty answer came within the wait,
// device attributes and keys come later. Pipes stand in for the terminal.
TEST(TerminalPictures, LateAnswersNeverBecomeKeys) {
  for (const char* name : {"TMUX", "KITTY_WINDOW_ID", "KONSOLE_VERSION", "TERM_PROGRAM"}) unsetenv(name);
  setenv("TERM", "xterm-256color", 1);
  int to_terminal[2], from_terminal[2];
  ASSERT_EQ(pipe(to_terminal), 0);
  ASSERT_EQ(pipe2(from_terminal, O_NONBLOCK), 0);
  const std::string early = "x\033_Gi=31;OK\033\\\033[6;2";
  ASSERT_EQ(write(from_terminal[1], early.data(), early.size()), static_cast<ssize_t>(early.size()));
  TerminalPictures pictures;
  std::string kept;
  EXPECT_EQ(pictures.probe(to_terminal[1], from_terminal[0], 0.05, true, true,
                           [&](std::string_view keys) { kept += keys; }),
            PictureMode::pixels);
  EXPECT_EQ(pictures.protocol(), PictureProtocol::kitty);
  EXPECT_EQ(kept, "x");
  char queries[256];
  const ssize_t n = read(to_terminal[0], queries, sizeof queries);
  EXPECT_EQ(std::string(queries, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), probe_queries(true));

  // The rest of the size answer, a key, device attributes in two pieces.
  EXPECT_EQ(pictures.filter_input("0;10tq\033[?62;"), "q");
  EXPECT_EQ(pictures.filter_input("22c\033OP"), "\033OP");
  // Answered: everything is a key again.
  EXPECT_EQ(pictures.filter_input("\033[?62;22c"), "\033[?62;22c");
  for (int fd : {to_terminal[0], to_terminal[1], from_terminal[0], from_terminal[1]}) close(fd);
}

PictureFrame frame(int top_row, int rows) {
  PictureFrame f;
  f.width = 16;
  f.height = 8;
  f.bits.assign(std::size_t{16} * 8, 0);
  f.bits[0] = 1;
  f.colours[1] = Rgb{255, 255, 255};
  f.top_row = top_row;
  f.rows = rows;
  return f;
}

// How many cells of `shown` differ from `page`.
int differing(const Page& shown, const Page& page) {
  int n = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) n += shown[r][c] == page[r][c] ? 0 : 1;
  }
  return n;
}

TEST(TerminalPictures, TheCellsUnderAPictureAreSentAgainWhenItGoes) {
  for (auto protocol : {PictureProtocol::symbols, PictureProtocol::sixel}) {
    TerminalPictures pictures;
    pictures.set_protocol(protocol, 10, 20);
    PictureLayer layer;
    Page page{};
    layer.show(frame(2, 24));
    EXPECT_TRUE(pictures.pending(layer));
    const std::string drawn = pictures.update(layer, ColourModel::sixteen);
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.substr(0, 6), "\033[2;1H");
    EXPECT_FALSE(pictures.pending(layer));
    EXPECT_EQ(pictures.update(layer, ColourModel::sixteen), "");

    // A new picture in the same place covers the same cells.
    layer.show(frame(2, 24));
    Page shown = page;
    pictures.uncover(layer, shown, page);
    EXPECT_EQ(differing(shown, page), 0);
    EXPECT_FALSE(pictures.update(layer, ColourModel::sixteen).empty());

    layer.hide();
    pictures.uncover(layer, shown, page);
    EXPECT_EQ(differing(shown, page), 24 * 80);
    EXPECT_EQ(shown[0][5], page[0][5]);
    EXPECT_EQ(pictures.update(layer, ColourModel::sixteen), "");
    EXPECT_FALSE(pictures.pending(layer));
  }
}

TEST(TerminalPictures, AKittyImageIsDeletedAndLeavesTheTextAlone) {
  TerminalPictures pictures;
  pictures.set_protocol(PictureProtocol::kitty, 10, 20);
  PictureLayer layer;
  layer.show(frame(3, 22));
  EXPECT_NE(pictures.update(layer, ColourModel::sixteen).find("\033_Ga=T"), std::string::npos);
  layer.hide();
  Page page{}, shown{};
  pictures.uncover(layer, shown, page);
  EXPECT_EQ(differing(shown, page), 0);
  EXPECT_EQ(pictures.update(layer, ColourModel::sixteen).substr(0, 7), "\033_Ga=d,");
  // Handing the terminal back deletes an image still up.
  layer.show(frame(3, 22));
  pictures.update(layer, ColourModel::sixteen);
  EXPECT_EQ(pictures.release().substr(0, 7), "\033_Ga=d,");
  EXPECT_EQ(pictures.release(), "");
}

TEST(TerminalPictures, ASymbolPictureLeavesTheBottomRightCellAlone) {
  TerminalPictures pictures;
  pictures.set_protocol(PictureProtocol::symbols, 10, 20);
  PictureLayer layer;
  layer.show(frame(2, 24));
  const std::string bytes = pictures.update(layer, ColourModel::sixteen);
  // 24 rows: 24 moves to column 1, 80 glyphs a row but 79 on row 25.
  EXPECT_NE(bytes.find("\033[25;1H"), std::string::npos);
  EXPECT_EQ(bytes.find("\033[26;1H"), std::string::npos);
  EXPECT_LT(bytes.size(), 25u * 1024);
}

// A symbol picture over part of the rows: drawn from its own column in its
// two colours; what it covered comes back when it goes.
TEST(TerminalPictures, ASymbolPictureInABoxCoversOnlyItsCells) {
  TerminalPictures pictures;
  pictures.set_protocol(PictureProtocol::symbols, 10, 20);
  PictureLayer layer;
  PictureFrame f = frame(3, 21);
  f.left_col = 10;
  f.cols = 63;
  f.colours[0] = Rgb{0, 0, 170};     // PC blue
  f.colours[1] = Rgb{255, 255, 85};  // PC yellow
  layer.show(f);
  const std::string bytes = pictures.update(layer, ColourModel::sixteen);
  EXPECT_EQ(bytes.substr(0, 7), "\033[3;10H");
  EXPECT_NE(bytes.find("\033[23;10H"), std::string::npos);
  EXPECT_EQ(bytes.find("\033[24;"), std::string::npos);
  // Only the two colours, either in front.
  for (std::size_t at = bytes.find("\033[0;"); at != std::string::npos; at = bytes.find("\033[0;", at + 1)) {
    const std::string sgr = bytes.substr(at, bytes.find('m', at) + 1 - at);
    EXPECT_TRUE(sgr == "\033[0;93;44m" || sgr == "\033[0;34;103m") << sgr.substr(1);
  }
  EXPECT_NE(bytes.find("\033[0;93;44m"), std::string::npos);
  // The one set pixel, enlarged: full blocks in the top-left cells.
  EXPECT_EQ(bytes.substr(bytes.find('m') + 1, 3), "\u2588");

  // [TAB]: the colours swapped in the same place: drawn again, nothing uncovered.
  std::swap(f.colours[0], f.colours[1]);
  layer.show(f);
  Page page{}, shown{};
  pictures.uncover(layer, shown, page);
  EXPECT_EQ(differing(shown, page), 0);
  EXPECT_NE(pictures.update(layer, ColourModel::sixteen).find("\033[0;34;103m"), std::string::npos);

  layer.hide();
  pictures.uncover(layer, shown, page);
  EXPECT_EQ(differing(shown, page), 21 * 63);
  EXPECT_EQ(shown[2][9] == page[2][9], false);
  EXPECT_EQ(shown[2][8], page[2][8]);
  EXPECT_EQ(shown[2][72], page[2][72]);
  EXPECT_EQ(shown[23][9], page[23][9]);
}

// The bytes that put frame f up as symbols, on a terminal of `model`.
std::string symbols_of(const PictureFrame& f, ColourModel model) {
  TerminalPictures pictures;
  pictures.set_protocol(PictureProtocol::symbols, 10, 20);
  PictureLayer layer;
  layer.show(f);
  return pictures.update(layer, model);
}

// Without colours the lighter colour is the terminal's foreground: the
// picture's set pixels, or in reverse, its other ones.
TEST(TerminalPictures, WithoutColoursTheLighterColourIsTheForeground) {
  for (bool swapped : {false, true}) {
    PictureFrame f = frame(2, 4);
    f.cols = 8;
    if (swapped) std::swap(f.colours[0], f.colours[1]);
    const std::string bytes = symbols_of(f, ColourModel::none);
    // The set pixel is the top-left quarter of the first cell.
    EXPECT_NE(bytes.find("\u2598"), std::string::npos);
    EXPECT_EQ(bytes.find("\033[0;7m") != std::string::npos, swapped);
    EXPECT_EQ(bytes.find("\033[0;3"), std::string::npos);
  }
}

// Eight colours: the bright one of the two goes in front, where it can be
// bright (a background cannot): dark grey and black stay two colours.
TEST(TerminalPictures, WithEightColoursTheBrightColourIsInFront) {
  PictureFrame f = frame(2, 4);
  f.cols = 8;
  f.colours[0] = Rgb{85, 85, 85};  // PC 8, dark grey: the unset pixels
  f.colours[1] = Rgb{0, 0, 0};     // PC 0, black: the one set pixel
  const std::string bytes = symbols_of(f, ColourModel::eight);
  EXPECT_NE(bytes.find("\033[0;1;30;40m\u259F"), std::string::npos);
  EXPECT_NE(bytes.find("\u2588"), std::string::npos);
  EXPECT_EQ(bytes.find("\033[0;30;40m"), std::string::npos);
}

}  // namespace
}  // namespace velmar::platform

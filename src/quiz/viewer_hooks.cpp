// The viewer hooks of a quiz attempt: the documents, the graphics and the
// calculator.
#include "quiz/viewer_hooks.h"

#include "quiz/document_viewer.h"
#include "quiz/graphic_screen.h"
#include "state/program.h"
#include "ui/calculator.h"

namespace velmar::quiz {

namespace {

// What the question screen had selected on the console when the calculator
// opened: its colours, cursor and print region are put back afterwards, so
// that on a paged display (where nothing is redrawn) the question goes on
// exactly as it was.
struct ConsoleLook {
  int fg, bg;
  int row, col;
  bool cursor_visible;
  int cursor_start, cursor_stop;
  int region_top, region_bottom;
};

ConsoleLook look_of(const platform::Console& con) {
  return ConsoleLook{con.foreground(),  con.background(),     con.cursor_row(),
                     con.cursor_col(),  con.cursor_visible(), con.cursor_start(),
                     con.cursor_stop(), con.region_top(),     con.region_bottom()};
}

void restore(platform::Console& con, const ConsoleLook& look) {
  con.set_print_region(look.region_top, look.region_bottom);
  con.set_colour(look.fg, look.bg);
  con.set_cursor_shape(look.cursor_start, look.cursor_stop);
  con.show_cursor(look.cursor_visible);
  con.locate(look.row, look.col);
}

}  // namespace

void install_viewer_hooks(QuizRun& run) {
  // The calculation lives in the hook between the calls of one opening: in
  // single-page mode [F5] comes back here for the redraw and the calculator
  // is called again with the new size.
  run.hooks.run_calculator = [state = ui::CalculatorState{}](Program& program, QuizRun& /*run*/,
                                                             int& size) mutable {
    platform::Console& con = program.con();
    const ConsoleLook look = look_of(con);
    ui::run_calculator(con, program.keys(), program.shell.colour_display, program.shell.win95_mode, size,
                       state);
    restore(con, look);
  };
  // What the attempt remembers of its documents (where each was left,
  // whether it was shown) lives in the hook for the whole attempt.
  run.hooks.show_document = [state = DocumentViewerState{}](Program& program, QuizRun& run,
                                                            std::string_view question_text,
                                                            bool automatic) mutable {
    platform::Console& con = program.con();
    const ConsoleLook look = look_of(con);
    const bool again = show_question_document(program, run, state, question_text, automatic);
    restore(con, look);
    return again;
  };
  // The colour scheme stays as the student left it for the next graphic.
  run.hooks.show_graphic = [scheme = GraphicScheme{}](Program& program, QuizRun& run, std::string_view name,
                                                      const std::vector<int>& page_links) mutable {
    return show_graphic(program, run, scheme, name, page_links);
  };
}

}  // namespace velmar::quiz

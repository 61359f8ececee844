// The document viewer: the stack of open documents, the page keys, the
// links, the quiz clock while the student reads.
#include "quiz/document_viewer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/codepage/ascii.h"
#include "platform/keyboard.h"
#include "quiz/timed_wait.h"
#include "state/program.h"
#include "text/document_link.h"
#include "ui/document_viewer_screen.h"

namespace velmar::quiz {

namespace {

namespace scan = platform::scan;

constexpr double kNotBlinkSeconds = 5.0;
constexpr int kPageStep = 19;
constexpr int kDiscardLimit = 64;

bool is_ext(const std::string& key, int code) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == code;
}

// The function key's number 1-12, or 0.
int function_key_number(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  const int code = static_cast<unsigned char>(key[1]);
  if (code >= scan::f1 && code <= scan::f10) return code - scan::f1 + 1;
  if (code == scan::f11) return 11;
  if (code == scan::f12) return 12;
  return 0;
}

// The index in the document table of the document named `name`, or -1.
int find_document(const QuizRun& run, std::string_view name) {
  const auto& entries = run.tables.documents.entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (platform::upper_case(platform::trim_blanks_view(entries[i].name)) == platform::upper_case(name))
      return static_cast<int>(i);
  }
  return -1;
}

class DocumentViewer {
 public:
  DocumentViewer(Program& program, QuizRun& run, DocumentViewerState& state)
      : program_(program),
        run_(run),
        state_(state),
        con_(program.con()),
        colour_(program.shell.colour_display),
        paged_(!program.shell.win95_mode) {
    clocks_.quiz_timed = run.quiz_timed;
  }

  void run(int index) {
    con_.show_cursor(false);
    stack_.push_back(index);
    open_level();
    std::string key;
    for (;;) {
      if (key.empty()) key = wait();
      if (time_up_) break;
      std::string next;
      if (!handle(key, next)) break;
      key = std::move(next);
    }
    if (paged_) con_.set_pages(0, 0);
  }

 private:
  const DocumentEntry& entry() const {
    return run_.tables.documents.entries[static_cast<std::size_t>(stack_.back())];
  }
  DocumentMemory& memory() { return state_.documents[static_cast<std::size_t>(stack_.back())]; }
  int line_count() const { return std::max<int>(entry().line_count, 0); }
  int level() const { return static_cast<int>(stack_.size()) - 1; }

  // Drawing goes to the page not shown and is then shown; on a single page
  // it goes straight onto the screen.
  void begin_drawing(bool whole_screen) {
    if (!paged_) return;
    const int shown = con_.visible_page();
    const int hidden = shown == 1 ? 2 : 1;
    // The whole screen starts from the question's page for row 25, which
    // the clock then brings up to date.
    con_.copy_page(whole_screen ? 0 : shown, hidden);
    con_.set_pages(hidden, shown);
  }
  void end_drawing() {
    if (paged_) con_.set_pages(con_.active_page(), con_.active_page());
    platform::discard_pending_keys(program_.keys(), kDiscardLimit);
  }

  // The top document's screen as it is first shown.
  void open_level() {
    DocumentMemory& m = memory();
    bool blinking = false;
    if (entry().return_flag == '0') {
      // The blinking "NOT" is shown the first time only.
      blinking = m.state != kDocumentClosed;
      m.state = kDocumentClosed;
    } else {
      m.state = kDocumentShown;
    }
    not_left_ = blinking ? kNotBlinkSeconds : -1.0;
    not_seen_ = program_.io.clock.seconds_since_midnight();
    draw_screen();
  }

  void draw_screen() {
    begin_drawing(true);
    ui::draw_viewer_frame(con_, colour_, level());
    if (entry().return_flag == '0') ui::draw_panel_not(con_, colour_, not_left_ > 0);
    draw_lines();
    clocks_redrawn(clocks_);
    end_drawing();
  }

  void draw_page() {
    begin_drawing(false);
    draw_lines();
    end_drawing();
  }

  void draw_lines() {
    const int top = memory().top;
    std::vector<std::string> lines;
    for (int r = 1; r <= ui::kDocumentPageRows; ++r) lines.push_back(line(top + r));
    links_ = ui::draw_document_page(con_, colour_, lines, top, line_count());
  }

  // Line j (from 1) of the top document; blank beyond its end and where its
  // records cannot be read.
  std::string line(int j) const {
    if (j < 1 || j > line_count() || !run_.quiz) return {};
    auto text = run_.quiz->read_document_line(entry(), j);
    return text ? *text : std::string();
  }

  // The next key while the quiz clock runs on row 25 and the blinking "NOT"
  // waits for its end; "" with time_up_ set when the quiz time ran out.
  std::string wait() {
    platform::Clock& clock = program_.io.clock;
    for (;;) {
      if (!tick_clocks(program_, run_, clocks_)) {
        time_up_ = true;
        return {};
      }
      // The time since the last look counts across midnight too.
      const double now = clock.seconds_since_midnight();
      if (not_left_ > 0) {
        not_left_ -= now >= not_seen_ ? now - not_seen_ : now + kSecondsPerDay - not_seen_;
        if (not_left_ <= 0) {
          ui::draw_panel_not(con_, colour_, false);
          not_left_ = -1.0;
        }
      }
      not_seen_ = now;
      double limit = -1.0;
      if (clocks_.quiz_timed) limit = std::floor(now + 1e-6) + 1.0 - now;
      if (not_left_ > 0) limit = limit < 0 ? not_left_ : std::min(limit, not_left_);
      std::string key = program_.keys().wait_key(limit);
      if (!key.empty() || limit < 0) return key;
    }
  }

  void scroll_to(int top) {
    memory().top = top;
    draw_page();
  }

  // One key of a page; false when the viewer closes. next: a key the
  // graphic display ended with, to be taken as the page's next key.
  bool handle(const std::string& key, std::string& next) {
    const int top = memory().top;
    const int count = line_count();
    if (is_ext(key, scan::up)) {
      if (top - 1 < 0) return beep();
      scroll_to(top - 1);
    } else if (is_ext(key, scan::down)) {
      if (top + 1 > count - 2) return beep();
      scroll_to(top + 1);
    } else if (is_ext(key, scan::page_up)) {
      if (top <= 0) return beep();
      scroll_to(std::max(top - kPageStep, 0));
    } else if (is_ext(key, scan::page_down)) {
      if (top >= count - 20) return beep();
      scroll_to(top + kPageStep);
    } else if (is_ext(key, scan::home)) {
      scroll_to(0);
    } else if (is_ext(key, scan::end)) {
      scroll_to(std::max(count - 20, 0));
    } else if (const int n = function_key_number(key); n > 0) {
      if (n <= static_cast<int>(links_.size())) follow(links_[static_cast<std::size_t>(n - 1)], next);
    } else if (key == "\x1b") {
      return escape();
    }
    return true;
  }

  bool beep() {
    con_.beep();
    return true;
  }

  void follow(const text::PageLink& link, std::string& next) {
    if (link.graphic) {
      if (!run_.hooks.show_graphic) {
        con_.beep();
        return;
      }
      std::vector<int> numbers;
      for (const text::PageLink& l : links_) {
        if (l.graphic) numbers.push_back(l.number);
      }
      next = run_.hooks.show_graphic(program_, run_, link.target, numbers);
      // The picture drew over the viewer: its screen comes back as it was.
      // Nothing was shown when no key came back (the picture viewer beeped).
      if (!next.empty()) draw_screen();
      return;
    }
    const int index = find_document(run_, link.target);
    if (level() >= kMaxDocumentLevel || index < 0) {
      con_.beep();
      return;
    }
    stack_.push_back(index);
    open_level();
  }

  // [ESC]: one level up, or at level 0 the viewer closes (a document that
  // cannot be shown again asks first).
  bool escape() {
    if (level() > 0) {
      stack_.pop_back();
      not_left_ = -1.0;
      draw_screen();
      return true;
    }
    if (entry().return_flag != '0') return false;
    ui::draw_clear_prompt(con_, colour_);
    for (;;) {
      const std::string key = wait();
      if (time_up_ || key == "1") return false;
      if (key == "2") break;
    }
    draw_screen();
    return true;
  }

  Program& program_;
  QuizRun& run_;
  DocumentViewerState& state_;
  platform::Console& con_;
  platform::ColourDisplay colour_;
  bool paged_;
  SectionClocks clocks_;
  std::vector<int> stack_;  // indices into the document table; level 0 first
  std::vector<text::PageLink> links_;
  double not_left_ = -1.0;  // seconds the blinking "NOT" has left; <= 0: steady
  double not_seen_ = 0;     // time of day not_left_ was last brought up to date
  bool time_up_ = false;
};

}  // namespace

bool show_question_document(Program& program, QuizRun& run, DocumentViewerState& state,
                            std::string_view question_text, bool automatic) {
  std::string name(question_text);
  std::string graphic;
  int graphic_at = 0, document_at = 0;
  text::find_document_link(name, graphic, graphic_at, document_at);
  if (name.empty()) return false;
  const int index = find_document(run, name);
  if (index < 0) return false;
  state.documents.resize(run.tables.documents.entries.size());
  const DocumentEntry& entry = run.tables.documents.entries[static_cast<std::size_t>(index)];
  const bool may_return = entry.return_flag == '1';
  const int shown = state.documents[static_cast<std::size_t>(index)].state;
  if (shown == kDocumentClosed || (automatic && shown != 0)) return may_return;
  DocumentViewer(program, run, state).run(index);
  return may_return;
}

}  // namespace velmar::quiz

/*
 * Works out the job options that scale a page of text to one sheet. sheet_options takes the
 * caller's sheet if usable_sheet accepts it, else the one from fallback_sheet, turns its printable
 * area into inches and derives the line and character pitch from that.
 */
#include "platform/printing/sheet_fit.h"

#include <charconv>
#include <cmath>

namespace velmar::platform {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kPcPitch = 10;          // characters per inch
constexpr double kFallbackWidth = 595;   // A4
constexpr double kFallbackLength = 792;  // Letter
constexpr double kFallbackMargin = 18;

// A number with four decimals and a point, whatever the locale (the filter
// reads it with atof under the spooler's locale, the C one).
std::string number(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
  return error == std::errc() ? std::string(text, end) : "0";
}

}  // namespace

bool usable_sheet(const Sheet& sheet) {
  // An infinity or NaN in one field makes the sum non-finite, so one test covers all six. The inch
  // required each way also keeps the divisions in sheet_options away from zero.
  return std::isfinite(sheet.width + sheet.length + sheet.top + sheet.bottom + sheet.left + sheet.right) &&
         sheet.top >= 0 && sheet.bottom >= 0 && sheet.left >= 0 && sheet.right >= 0 &&
         sheet.length - sheet.top - sheet.bottom >= kPointsPerInch &&
         sheet.width - sheet.left - sheet.right >= kPointsPerInch;
}

Sheet fallback_sheet() {
  return Sheet{.width = kFallbackWidth,
               .length = kFallbackLength,
               .top = kFallbackMargin,
               .bottom = kFallbackMargin,
               .left = kFallbackMargin,
               .right = kFallbackMargin};
}

std::vector<std::pair<std::string, std::string>> sheet_options(const PageFormat& format, const Sheet& sheet) {
  if (format.lines <= 0) return {};
  const Sheet used = usable_sheet(sheet) ? sheet : fallback_sheet();
  const double high = (used.length - used.top - used.bottom) / kPointsPerInch;  // inches
  const double wide = (used.width - used.left - used.right) / kPointsPerInch;
  // For 66 lines on the fallback sheet: (792 - 36) / 72 = 10.5 inches, and 67.5 / 10.5 gives
  // 6.4286.
  const double lpi = (format.lines + 1.5) / high;
  const bool pitch_fits = std::floor(wide * kPcPitch) >= format.columns;
  // The fallback sheet is 559 / 72 = 7.76 inches wide, so 77 columns fit at 10 per inch, while 80
  // columns get 80.5 / 7.76, about 10.37.
  const double cpi = pitch_fits ? kPcPitch : (format.columns + 0.5) / wide;
  return {{"page-top", number(used.top)},
          {"page-bottom", number(used.bottom)},
          {"page-left", number(used.left)},
          {"page-right", number(used.right)},
          {"lpi", number(lpi)},
          {"cpi", number(cpi)}};
}

}  // namespace velmar::platform

#include "platform/clock.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace velmar::platform {

namespace {

constexpr double kDay = 86400.0;

struct LocalNow {
  std::tm tm{};
  long nanoseconds = 0;
};

LocalNow local_now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  LocalNow now;
  localtime_r(&ts.tv_sec, &now.tm);
  now.nanoseconds = ts.tv_nsec;
  return now;
}

// splitmix64: a tiny generator with a full 2^64 period whose every output
// is well mixed, so nearby seeds give unrelated sequences.
std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

double SystemClock::seconds_since_midnight() {
  const LocalNow now = local_now();
  // A leap second (tm_sec 60) would reach 86400; keep the promised range.
  double t = now.tm.tm_hour * 3600.0 + now.tm.tm_min * 60.0 + now.tm.tm_sec +
             static_cast<double>(now.nanoseconds) / 1e9;
  return t < 86400.0 ? t : 86399.999;
}

std::string SystemClock::date_text() {
  const LocalNow now = local_now();
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.tm.tm_mon + 1, now.tm.tm_mday,
                now.tm.tm_year + 1900);
  return text;
}

std::string SystemClock::time_text() {
  const LocalNow now = local_now();
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.tm.tm_hour, now.tm.tm_min,
                now.tm.tm_sec > 59 ? 59 : now.tm.tm_sec);
  return text;
}

double FixedClock::seconds_since_midnight() {
  double t = std::fmod(t_, kDay);
  if (t < 0) t += kDay;
  return t >= kDay ? 0.0 : t;
}

std::string FixedClock::date_text() {
  using namespace std::chrono;
  const auto days = static_cast<int>(std::floor(t_ / kDay));
  const year_month_day date{sys_days{year{2026} / December / 22} + std::chrono::days{days}};
  char text[48];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return text;
}

std::string FixedClock::time_text() {
  const auto s = static_cast<int>(std::floor(seconds_since_midnight()));
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return text;
}

void Random::reseed(double seed) {
  if (seed == 0.0) seed = 0.0;  // -0.0 and 0.0 are the same seed
  state_ = std::bit_cast<std::uint64_t>(seed);
}

double Random::next() {
  // The top 53 bits as a fraction: every value is exact and below 1.
  return static_cast<double>(splitmix64(state_) >> 11) * 0x1.0p-53;
}

}  // namespace velmar::platform

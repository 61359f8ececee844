// Time of day, the date, and the one random generator of the program.
#pragma once

#include <cstdint>
#include <string>

namespace velmar::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since local midnight, with fractions (0 <= t < 86400).
  virtual double seconds_since_midnight() = 0;
  // "mm-dd-yyyy".
  virtual std::string date_text() = 0;
  // "hh:mm:ss", 24-hour.
  virtual std::string time_text() = 0;
};

// The real clock of the machine (local time).
class SystemClock : public Clock {
 public:
  double seconds_since_midnight() override;
  std::string date_text() override;
  std::string time_text() override;
};

// A clock that stands at one moment: the given time of day on 12-22-2026
// (times past 86400 fall on the days after, negative ones on the days
// before). For output that must come out the same on every run, such as a
// question formatted outside a quiz (the formatter reseeds its generator
// from the clock). The tests' VirtualClock builds on it and moves it.
class FixedClock : public Clock {
 public:
  explicit FixedClock(double seconds_since_midnight) : t_(seconds_since_midnight) {}
  double seconds_since_midnight() override;
  std::string date_text() override;
  std::string time_text() override;

 protected:
  double t_;  // seconds since midnight of 12-22-2026, not wrapped
};

// Seedable generator of values in [0, 1). The same seed gives the same
// sequence on every machine.
class Random {
 public:
  explicit Random(double seed = 0.0) { reseed(seed); }
  void reseed(double seed);
  double next();

 private:
  std::uint64_t state_ = 0;
};

}  // namespace velmar::platform

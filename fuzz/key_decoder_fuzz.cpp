// Arbitrary terminal bytes, cut into pieces that arrive at fuzzed times:
// every key the decoder gives is a PC key text, and once the Esc timeout
// has passed after the last piece no byte is left waiting.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "platform/terminal/key_decoder.h"

namespace {

using velmar::fuzz::check;

// One byte that is not zero, or a zero byte and a scan code.
void check_key(const std::string& key) {
  check(key.size() == 1 ? key[0] != '\0' : key.size() == 2 && key[0] == '\0' && key[1] != '\0');
}

void drain(velmar::platform::KeyDecoder& decoder) {
  while (decoder.has_key()) check_key(decoder.pop_key());
  check(decoder.pop_key().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  velmar::platform::KeyDecoder decoder(0.03);
  double now = 0.0;
  while (input.remaining_bytes() > 0) {
    const std::string piece = input.ConsumeRandomLengthString(64);
    decoder.feed(piece, now);
    drain(decoder);
    // Up to 50 ms between pieces: some within the Esc timeout, some past it.
    now += input.ConsumeIntegralInRange<int>(0, 50) / 1000.0;
    if (auto deadline = decoder.deadline(); deadline && now >= *deadline) decoder.expire(now);
    drain(decoder);
  }
  if (auto deadline = decoder.deadline()) decoder.expire(*deadline);
  drain(decoder);
  check(!decoder.deadline());
  return 0;
}

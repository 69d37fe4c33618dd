/*
 * Small helpers built on the service interfaces: a random pick, and converting numbers to text and
 * back.
 */
#include "services.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

std::int16_t chooseOneOf(RandomSource& random, int n) {
  // Because a draw is below 1, the result stays below n: for n = 6, a draw of 0.999 gives 5.994,
  // which becomes 5.
  const double product = static_cast<double>(n) * static_cast<double>(random.draw());
  return static_cast<std::int16_t>(std::floor(product));
}

double numberFromText(const std::string& text) {
  // Leading blanks, an optional sign, digits with an optional fraction; the
  // rest of the text is ignored.
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) {
    return 0;
  }
  const char* first = text.data() + start;
  // from_chars takes a leading '-' but not a '+', so a '+' is skipped here.
  if (*first == '+') {
    ++first;
  }
  double value = 0;
  const auto result = std::from_chars(first, text.data() + text.size(), value, std::chars_format::fixed);
  // Text that does not start with a number, such as "abc", gives 0.
  return result.ec == std::errc() ? value : 0;
}

std::string textFromNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string soundCommand(const std::string& word, const std::string& file) { return word + " \"" + file + "\""; }

}  // namespace platform

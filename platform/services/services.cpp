#include "services.h"

#include <charconv>
#include <cmath>

namespace platform {

std::int16_t chooseOneOf(RandomSource& random, int n) {
  const double product = static_cast<double>(n) * static_cast<double>(random.draw());
  return static_cast<std::int16_t>(std::floor(product));
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double numberFromText(const std::string& text) {
  // Leading blanks, an optional sign, then digits with an optional fraction;
  // the rest of the text is ignored. Without a digit there ("inf", "nan",
  // "+-3") there is no number. No exponent: textFromNumber writes none.
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end && (*at == ' ' || *at == '\t')) {
    ++at;
  }
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) {
    ++at;
  }
  const bool digitFirst = at != end && (isDigit(*at) || (*at == '.' && at + 1 != end && isDigit(at[1])));
  double value = 0;
  if (!digitFirst || std::from_chars(at, end, value, std::chars_format::fixed).ec != std::errc()) {
    return 0;
  }
  return negative ? -value : value;
}

std::string textFromNumber(double value) {
  // Digits without an exponent, "100000" and not "1e+05"; only a fraction
  // below a millionth, not worth its leading zeros, keeps the shortest form.
  char buffer[330];  // the largest whole double has 309 digits
  const bool tiny = value != 0 && std::abs(value) < 1e-6;
  const auto result = tiny ? std::to_chars(buffer, buffer + sizeof buffer, value)
                           : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::string soundCommand(const std::string& word, const std::string& file) { return word + " \"" + file + "\""; }

}  // namespace platform

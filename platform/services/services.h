// What the game asks of its platform besides the form model: sound command
// strings, the shell's "open", random draws, the environment and the
// program's folder. The desktop provides the real ones; tests provide fakes.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Takes one sound command string: a command word ("play" or "close"), a space
// and a file's bare name between double quotes. The result is not examined.
class SoundCommands {
 public:
  virtual ~SoundCommands() = default;
  virtual void send(const std::string& command) = 0;
};

// Show command of a launch: show the launched window normally.
constexpr int kShowNormal = 1;

// Opens a document or a web address with the desktop's opener. The result
// follows the Windows shell's convention: above 32 when the request was
// accepted, 32 or less (2 for a missing file) when not.
class Shell {
 public:
  virtual ~Shell() = default;
  // `parameters` and `directory` may be null for none.
  virtual std::int32_t execute(std::uintptr_t owner, const char* verb, const std::string& file, const char* parameters,
                               const char* directory, int show) = 0;
};

// Uniform draws in [0, 1). The real source re-seeds itself from the clock
// before every draw.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float draw() = 0;
};

// The process's environment and the folder of the program's executable.
class System {
 public:
  virtual ~System() = default;
  // An unset variable gives an empty text.
  virtual std::string environment(const std::string& name) = 0;
  virtual std::string programFolder() = 0;
};

struct Services {
  SoundCommands& sound;
  Shell& shell;
  RandomSource& random;
  System& system;
};

// The integer part of n times one draw: 0 to n - 1.
std::int16_t chooseOneOf(RandomSource& random, int n);

// The value of the decimal number, with an optional sign, at the start of a
// text after any blanks; 0 where there is none.
double numberFromText(const std::string& text);
// The shortest decimal text of a number, without an exponent but for a
// fraction below a millionth: "59", "100000", "-3", "2.5".
std::string textFromNumber(double value);

// A sound command string: play "tavrelin.mp3".
std::string soundCommand(const std::string& word, const std::string& file);

}  // namespace platform

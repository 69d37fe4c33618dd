// The read-me label and the homepage button hand a document to the desktop.
// Texts go to the shell as they are: this desktop's 8-bit character set is
// UTF-8, the game's own, so the read-me's Japanese name passes unchanged.
#include "tavrel.h"

namespace game {

namespace {

const std::string kReadmeName = "お読みください.txt";
constexpr char kSeparator = '/';

}  // namespace

// The program's folder with a trailing separator, worked out once per run.
// A folder that already ends with one (the root) gets no second one.
std::string Tavrel::fMyPath() {
  if (MyPath.empty()) {
    MyPath = services_.system.programFolder();
    if (MyPath.empty() || MyPath.back() != kSeparator) {
      MyPath += kSeparator;
    }
  }
  return MyPath;
}

// Opens one file with "windir", read anew each time, as the working folder;
// unset, it gives an empty folder and the file is opened all the same. True
// where the shell accepted the request. The name handed to the shell comes
// back as it went, so FileName is left as it is.
bool Tavrel::ShellEx(std::string& FileName) {
  const std::string windir = services_.system.environment("windir");
  const std::int32_t result =
      services_.shell.execute(0, "open", FileName, nullptr, windir.c_str(), platform::kShowNormal);
  return result > 32;
}

void Tavrel::oyomi_Click() {
  TavrelForm& f = controls();
  f.Text3.setText(fMyPath() + kReadmeName);
  std::string path = f.Text3.text();
  ShellEx(path);  // a refused launch is dropped
}

void Tavrel::Command1_Click() {
  const std::uintptr_t owner = handle();
  services_.shell.execute(owner, "open", homepage_, nullptr, nullptr, platform::kShowNormal);
}

}  // namespace game

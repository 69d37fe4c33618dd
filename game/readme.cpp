// The read-me label and the homepage button hand a document to the desktop.
#include "tavrel.h"

namespace game {

namespace {

const std::string kReadmeName = "お読みください.txt";
constexpr char kSeparator = '/';

}  // namespace

// The program's folder with a trailing separator, worked out once per run.
std::string Tavrel::fMyPath() {
  if (MyPath.empty()) {
    MyPath = services_.system.programFolder();
    if (MyPath.empty() || MyPath.back() != kSeparator) {
      MyPath += kSeparator;
    }
  }
  return MyPath;
}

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
  ShellEx(path);
}

void Tavrel::Command1_Click() {
  services_.shell.execute(handle(), "open", homepage_, nullptr, nullptr, platform::kShowNormal);
}

}  // namespace game

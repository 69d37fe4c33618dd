/*
 * Test doubles and the Scenario driver used by the game tests. ScriptedRandom replays scripted
 * values before it falls back to its generator. RecordedShell logs every launch and returns a
 * fixed result. FakeSystem answers from set variables and a set folder. Scenario wires these into
 * the game window and event loop, and offers clicks at control centres, cue draining, monster
 * placement and whole flights in 30 ms ticks.
 */
#include "harness.h"

namespace test {

float ScriptedRandom::draw() {
  ++draws;
  if (!script.empty()) {
    const float value = script.front();
    script.pop_front();
    return value;
  }
  return static_cast<float>(generator() >> 8) / 16777216.0f;  // always below 1
}

std::int32_t RecordedShell::execute(std::uintptr_t owner, const char* verb, const std::string& file,
                                    const char* parameters, const char* directory, int show) {
  // A null verb becomes empty; null parameters or directory stay unset rather than empty.
  Launch launch{owner, verb ? verb : "", file, std::nullopt, std::nullopt, show};
  if (parameters) launch.parameters = parameters;
  if (directory) launch.directory = directory;
  launches.push_back(launch);
  return result;
}

std::string FakeSystem::environment(const std::string& name) {
  const auto it = variables.find(name);
  // An unknown name reads as empty.
  return it == variables.end() ? "" : it->second;
}

std::string FakeSystem::programFolder() {
  ++folderLookups;
  return folder;
}

Scenario::Scenario(std::uint32_t seed)
    : random(seed), window(clock, {sound, shell, random, system}, kHomepage), loop(window, clock) {
  // The handle is set before show, so the first load already has it.
  window.setHandle(kWindowHandle);
  window.show();
}

Pixel centreOf(const form::Control& control) {
  const form::PixelRect r = control.pixelRect();
  // Halving uses integer division: a 53-pixel width puts the centre 26 pixels in.
  return {r.x + r.w / 2, r.y + r.h / 2};
}

bool Scenario::click(const form::Control& control) { return clickAt(centreOf(control)); }

void Scenario::arriveAndStart() {
  arrive();
  click(f().st);
}

std::vector<std::string> Scenario::takeCues() {
  std::vector<std::string> cues;
  cues.swap(sound.log);
  return cues;
}

void Scenario::keepAntagonistAway() { f().def.top = 10000000; }

bool Scenario::startClear() {
  arrive();
  keepAntagonistAway();
  return click(f().st);
}

void Scenario::parkAntagonist(form::Twips left, form::Twips top) {
  f().fuT.setEnabled(false);
  f().def.left = left;
  f().def.top = top;
}

int Scenario::fly(std::size_t piece) {
  if (!click(f().tav.at(piece))) return 0;
  int ticks = 0;
  // Steps 30 ms at a time while the form is loaded and sele runs, capped at 1000 ticks; a refused
  // click returns 0 at once.
  while (window.loaded() && f().sele.enabled() && ticks < 1000) {
    advance(30);
    ++ticks;
  }
  return ticks;
}

}  // namespace test

// The window object's life: load, Retry and closing.
#include <array>

#include "tavrel.h"

namespace game {

namespace {

// Form_Load puts one of these into Label3 at each load.
const std::array<const char*, 5> kBoasts{"やったるでー", "絶好調", "どんとこい", "出番がきたぜ", "甘く見るなよ"};

}  // namespace

Tavrel::Tavrel(const form::Clock& clock, platform::Services services, std::string homepage)
    : form::Window(clock), services_(services), homepage_(std::move(homepage)) {}

// Each load, the first and every Retry, builds a fresh form and rewires its handlers to this same
// window object.
std::unique_ptr<form::Form> Tavrel::createForm() {
  auto f = std::make_unique<TavrelForm>(clock());
  wireHandlers(*f);
  return f;
}

void Tavrel::wireHandlers(TavrelForm& f) {
  f.re.click = [this] { re_Click(); };
  f.st.click = [this] { st_Click(); };
  f.Command1.click = [this] { Command1_Click(); };
  f.oyomi.click = [this] { oyomi_Click(); };
  for (std::size_t i = 0; i < f.tav.size(); ++i) {
    // i is captured by value, so each piece reports its own index.
    f.tav[i].click = [this, i] { tav_Click(static_cast<std::int16_t>(i)); };
  }
  f.Text2.change = [this] { Text2_Change(); };
  f.Text4.change = [this] { Text4_Change(); };

  f.fugT.tick = [this] { fugT_Timer(); };
  f.fuT.tick = [this] { fuT_Timer(); };
  f.futT.tick = [this] { futT_Timer(); };
  f.sele.tick = [this] { sele_Timer(); };
  f.gamecou.tick = [this] { gamecou_Timer(); };
  f.gametime.tick = [this] { gametime_Timer(); };
  f.tav2T.tick = [this] { tav2T_Timer(); };
  f.hole.tick = [this] { hole_Timer(); };
  f.sigaiT.tick = [this] { sigaiT_Timer(); };
  f.hitoT.tick = [this] { hitoT_Timer(); };
}

void Tavrel::Form_Load() { showPickedLine(controls().Label3, kBoasts); }

void Tavrel::Form_Unload(std::int16_t& cancel) {
  (void)cancel;  // every unload goes ahead
  // Both tunes are closed on any unload, so Retry silences a victory tune that is still playing.
  sendSound("close", sounds::gameTune);
  sendSound("close", sounds::victoryTune);
}

// Retry: the same window object, loaded anew in its design state.
void Tavrel::re_Click() {
  // HitoStep and SigaiStep belong to the window object and are not reset here, so a later closing
  // scene resumes its cycles where the last one stopped.
  unload();
  show();
}

void Tavrel::sendSound(const std::string& word, const std::string& file) {
  services_.sound.send(platform::soundCommand(word, file));
}

std::int16_t Tavrel::chooseOneOf(int n) { return platform::chooseOneOf(services_.random, n); }

}  // namespace game

// The game window `tavrel`: its controls are the whole game state, and every
// behaviour is a handler of one control event.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "form.h"
#include "services.h"

namespace game {

// The names of the pictures that the picture controls show.
namespace pictures {
inline const std::string antagonist = "antagonist";
inline const std::string piece = "piece";
inline const std::string sun = "sun";
inline const std::string threeWomen = "three_women";
inline const std::string twoChildren = "two_children";
inline const std::string sunHatWoman = "sun_hat_woman";
inline const std::string darkFigure = "dark_figure";
}  // namespace pictures

// One load of the window: every control and timer in its design state.
class TavrelForm : public form::Form {
 public:
  explicit TavrelForm(const form::Clock& clock);

  // Drawn bottom first, in this order (see the constructor).
  form::Shape ho{"ho"};
  form::Picture def{"def"};
  std::array<form::Picture, 7> tav{form::Picture{"tav", 0}, form::Picture{"tav", 1}, form::Picture{"tav", 2},
                                   form::Picture{"tav", 3}, form::Picture{"tav", 4}, form::Picture{"tav", 5},
                                   form::Picture{"tav", 6}};
  std::array<form::Picture, 3> tav2{form::Picture{"tav2", 0}, form::Picture{"tav2", 1}, form::Picture{"tav2", 2}};
  form::Picture tav3{"tav3"};
  std::array<form::Label, 1> Label1{form::Label{"Label1", 0}};
  form::Label Label2{"Label2"};
  form::Label Label3{"Label3"};
  form::Label cou{"cou"};
  form::Label oyomi{"oyomi"};
  std::array<form::Picture, 4> hito{form::Picture{"hito", 0}, form::Picture{"hito", 1}, form::Picture{"hito", 2},
                                    form::Picture{"hito", 3}};
  form::Label Label4{"Label4"};
  form::Picture sun{"sun"};
  std::array<form::Line, 18> sigai{
      form::Line{"sigai", 0},  form::Line{"sigai", 1},  form::Line{"sigai", 2},  form::Line{"sigai", 3},
      form::Line{"sigai", 4},  form::Line{"sigai", 5},  form::Line{"sigai", 6},  form::Line{"sigai", 7},
      form::Line{"sigai", 8},  form::Line{"sigai", 9},  form::Line{"sigai", 10}, form::Line{"sigai", 11},
      form::Line{"sigai", 12}, form::Line{"sigai", 13}, form::Line{"sigai", 14}, form::Line{"sigai", 15},
      form::Line{"sigai", 16}, form::Line{"sigai", 17}};
  form::Button st{"st"};
  form::Button Command1{"Command1"};
  form::Button re{"re"};

  // Hidden text fields: never drawn, never clicked.
  form::TextField Text1{"Text1"};
  form::TextField Text2{"Text2"};
  form::TextField Text3{"Text3"};
  form::TextField Text4{"Text4"};

  // Same-instant ticks follow this order.
  form::Timer fugT;
  form::Timer fuT;
  form::Timer futT;
  form::Timer sele;
  form::Timer gamecou;
  form::Timer gametime;
  form::Timer tav2T;
  form::Timer hole;
  form::Timer sigaiT;
  form::Timer hitoT;
};

// The window object: created once, loaded at start and at every Retry.
class Tavrel : public form::Window {
 public:
  Tavrel(const form::Clock& clock, platform::Services services, std::string homepage);

  // The current load's controls. Valid only while loaded.
  TavrelForm& controls() const { return static_cast<TavrelForm&>(*form()); }

  // The window object's own members: they outlive every Retry.
  std::string MyPath;
  std::int32_t HitoStep = 0;
  std::int32_t SigaiStep = 0;

  // Procedures of the window.
  void EndGame();
  std::string fMyPath();
  bool ShellEx(std::string& FileName);

 protected:
  std::unique_ptr<form::Form> createForm() override;
  void Form_Load() override;
  void Form_Unload(std::int16_t& cancel) override;

 private:
  void wireHandlers(TavrelForm& f);

  // Start-up, Retry and closing.
  void re_Click();
  // The antagonist.
  void fugT_Timer();
  void fuT_Timer();
  void futT_Timer();
  // Start and the clock.
  void st_Click();
  void gamecou_Timer();
  void gametime_Timer();
  // A piece's launch and flight.
  void tav_Click(std::int16_t index);
  void sele_Timer();
  // The score rules.
  void Text2_Change();
  void Text4_Change();
  void applyEndRule();
  // The victory ending.
  void tav2T_Timer();
  void hole_Timer();
  void sigaiT_Timer();
  void hitoT_Timer();
  // Read-me and homepage.
  void oyomi_Click();
  void Command1_Click();

  void sendSound(const std::string& word, const std::string& file);
  std::int16_t chooseOneOf(int n);

  platform::Services services_;
  std::string homepage_;
};

}  // namespace game

// The game window `tavrel`: its controls are the whole game state, and every
// behaviour is a handler of one control event.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
// All seven, in the order a game first shows them.
inline const std::vector<std::string> all{antagonist, piece, sun, threeWomen, twoChildren, sunHatWoman, darkFigure};
}  // namespace pictures

// The sound files that the cues name, bare: they lie in the current folder.
namespace sounds {
inline const std::string gameTune = "tavrelgame1.mid";
inline const std::string victoryTune = "tavrelgame2.mid";
inline const std::string landed = "tavrelin.mp3";  // a piece in the hole
inline const std::string lost = "lose1.mp3";
// All four, in the order a game first plays them.
inline const std::vector<std::string> all{gameTune, landed, lost, victoryTune};
}  // namespace sounds

// The game's colours: 24-bit, red in the low byte.
namespace colors {
constexpr form::Color green = 65280;       // the window
constexpr form::Color grey = 8421504;      // the hole
constexpr form::Color darkGrey = 4210752;  // the title
constexpr form::Color yellow = 65535;      // the antagonist's entry
constexpr form::Color blue = 16711680;     // its boasts
constexpr form::Color red = 255;           // its taunts and parting lines
constexpr form::Color orange = 33023;      // the seconds
constexpr form::Color magenta = 16711935;  // the read-me label and the homepage button
constexpr form::Color cyan = 16776960;     // Start and the closing words
constexpr form::Color purple = 8388736;    // the rays
}  // namespace colors

// One load of the window: every control and timer in its design state. The
// names are the window's own; the line above each says what it is in the game.
class TavrelForm : public form::Form {
 public:
  explicit TavrelForm(const form::Clock& clock);

  // Drawn bottom first, in this order (see addInDrawingOrder).
  // The hole: a grey ellipse; its bottom edge is a flight's goal line, and its
  // edges bound the antagonist's wandering.
  form::Shape ho{"ho"};
  // The antagonist, the gas monster: its box catches a piece.
  form::Picture def{"def"};
  // The seven pieces, in a zigzag at the bottom, that the player sends up.
  std::array<form::Picture, 7> tav{form::Picture{"tav", 0}, form::Picture{"tav", 1}, form::Picture{"tav", 2},
                                   form::Picture{"tav", 3}, form::Picture{"tav", 4}, form::Picture{"tav", 5},
                                   form::Picture{"tav", 6}};
  // The three slots under the title, filled as pieces land.
  std::array<form::Picture, 3> tav2{form::Picture{"tav2", 0}, form::Picture{"tav2", 1}, form::Picture{"tav2", 2}};
  // Never shown: holds the piece picture that a filled slot takes.
  form::Picture tav3{"tav3"};
  // The title "tavrel hole".
  std::array<form::Label, 1> Label1{form::Label{"Label1", 0}};
  // The antagonist's announcements and, after a loss, its taunt.
  form::Label Label2{"Label2"};
  // The antagonist's boasts and parting lines.
  form::Label Label3{"Label3"};
  // The seconds left, 60 down to 0.
  form::Label cou{"cou"};
  // The read-me label "お読みください".
  form::Label oyomi{"oyomi"};
  // The closing scene's four people pictures, shown one at a time.
  std::array<form::Picture, 4> hito{form::Picture{"hito", 0}, form::Picture{"hito", 1}, form::Picture{"hito", 2},
                                    form::Picture{"hito", 3}};
  // The closing words "これで安心".
  form::Label Label4{"Label4"};
  // The closing scene's sun.
  form::Picture sun{"sun"};
  // The closing scene's three rays of six dashes each.
  std::array<form::Line, 18> sigai{form::Line{"sigai", 0},  form::Line{"sigai", 1},  form::Line{"sigai", 2},
                                   form::Line{"sigai", 3},  form::Line{"sigai", 4},  form::Line{"sigai", 5},
                                   form::Line{"sigai", 6},  form::Line{"sigai", 7},  form::Line{"sigai", 8},
                                   form::Line{"sigai", 9},  form::Line{"sigai", 10}, form::Line{"sigai", 11},
                                   form::Line{"sigai", 12}, form::Line{"sigai", 13}, form::Line{"sigai", 14},
                                   form::Line{"sigai", 15}, form::Line{"sigai", 16}, form::Line{"sigai", 17}};
  // The button Retry, shown once a game has ended.
  form::Button re{"re"};
  // The button homepage, shown once a game has ended.
  form::Button Command1{"Command1"};
  // The button Start, shown once the antagonist has arrived.
  form::Button st{"st"};

  // Hidden text fields: never drawn, never clicked.
  // The index of the piece that flies or flew last; its top bounds the
  // antagonist's wandering from below.
  form::TextField Text1{"Text1"};
  // The landed count; its Change applies the win rule and the end rule.
  form::TextField Text2{"Text2"};
  // The read-me's path on its way to the shell.
  form::TextField Text3{"Text3"};
  // The caught count; its Change applies the end rule. Its top is how far the
  // slots sink after a win.
  form::TextField Text4{"Text4"};

  // Same-instant ticks follow this order.
  form::Timer fugT;      // the antagonist's entry
  form::Timer fuT;       // its wandering
  form::Timer futT;      // its exit after a win
  form::Timer sele;      // a piece's flight
  form::Timer gamecou;   // the seconds' countdown
  form::Timer gametime;  // the end of the minute
  form::Timer tav2T;     // the slots and the hole sinking after a win
  form::Timer hole;      // the hole shrinking away
  form::Timer sigaiT;    // the rays
  form::Timer hitoT;     // the people pictures

 private:
  void addInDrawingOrder();
};

// The window object: created once, loaded at start and at every Retry.
class Tavrel : public form::Window {
 public:
  Tavrel(const form::Clock& clock, platform::Services services, std::string homepage);

  // The current load's controls. Valid only while loaded.
  TavrelForm& controls() const { return static_cast<TavrelForm&>(*form()); }

  // The window object's own members: they outlive every Retry.
  std::string MyPath;          // the program's folder, once fMyPath has worked it out
  std::int32_t HitoStep = 0;   // counts the people pictures' frames
  std::int32_t SigaiStep = 0;  // counts the rays' frames

  // Procedures of the window.
  void EndGame();                       // the end of a game, lost or won
  std::string fMyPath();                // the program's folder with a trailing separator
  bool ShellEx(std::string& FileName);  // opens a file with the shell's "open"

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
  // Sets the label's caption to one of the table's lines, chosen at random. A
  // choice outside the table, which no draw gives, leaves the caption as it was.
  template <std::size_t N>
  void showPickedLine(form::Label& label, const std::array<const char*, N>& lines) {
    const std::int16_t index = chooseOneOf(static_cast<int>(N));
    if (index >= 0 && static_cast<std::size_t>(index) < N) {
      label.setCaption(lines[static_cast<std::size_t>(index)]);
    }
  }

  platform::Services services_;
  std::string homepage_;
};

}  // namespace game

// The window as every load builds it: places, sizes, looks, flags and captions.
#include "tavrel.h"

namespace game {

namespace {

// The face for the title, the read-me label and every button; kPop serves the antagonist's lines
// and the seconds, and kPopS only the closing words.
const std::string kGothic = "ＭＳ Ｐゴシック";
const std::string kPop = "HG創英角ﾎﾟｯﾌﾟ体";
const std::string kPopS = "HGS創英角ﾎﾟｯﾌﾟ体";

// Every design helper starts here, so any line a caller writes after a helper overrides what the
// helper set.
void place(form::Control& c, form::Twips left, form::Twips top, form::Twips width, form::Twips height) {
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
}

// font is a reference: each entry must name one of the face strings above, which live for the
// whole run.
struct LabelDesign {
  const char* caption;
  form::Twips left, top, width, height;
  form::Color color;
  const std::string& font;
  double points;
  bool bold;
};

// Every label sizes itself to its caption, and the seconds turn that off after this call to keep a
// fixed, framed box. The font's last flag starts false; the read-me label sets its underline
// afterwards.
void design(form::Label& label, const LabelDesign& d) {
  place(label, d.left, d.top, d.width, d.height);
  label.setDesignCaption(d.caption);
  label.foreColor = d.color;
  label.font = {d.font, d.points, d.bold, false};
  label.autoSize = true;
}

// Every button starts hidden, with a bold face and the program's own pointer. Start appears when
// the antagonist arrives, and the other two appear when a game ends.
void design(form::Button& button, const char* caption, form::Twips left, form::Twips top, form::Twips width,
            form::Twips height, double points) {
  place(button, left, top, width, height);
  button.caption = caption;
  button.font = {kGothic, points, true, false};
  button.visible = false;
  button.customPointer = true;
}

// Pictures start hidden. Start shows the pieces, the closing scene shows the people and the sun,
// and tav3 stays hidden.
void design(form::Picture& picture, form::Twips left, form::Twips top, form::Twips width, form::Twips height,
            const std::string& name) {
  place(picture, left, top, width, height);
  picture.picture = name;
  picture.visible = false;
}

// Text2 and Text4 start at 0 as the landed and caught counts. Text1 is read only after a piece's
// click has set it.
void design(form::TextField& field, const char* text, form::Twips left, form::Twips top, form::Twips width,
            form::Twips height) {
  place(field, left, top, width, height);
  field.setDesignText(text);
  field.visible = false;
}

// The three rays, six dashes each: three vertical ones, then three slanted.
struct Segment {
  form::Twips x1, y1, x2, y2;
};
// clang-format off
constexpr std::array<Segment, 18> kSegments{{
    {6480, 1410, 6480, 1830}, {6480, 1950, 6480, 2370}, {6480, 2460, 6480, 2880},
    {6270, 2520, 6420, 2850}, {6090, 2130, 6240, 2460}, {5910, 1710, 6060, 2040},
    {5340, 1410, 5340, 1830}, {5340, 1950, 5340, 2370}, {5340, 2460, 5340, 2880},
    {5130, 2550, 5280, 2880}, {4920, 2130, 5070, 2460}, {4740, 1740, 4890, 2070},
    {4140, 1410, 4140, 1830}, {4140, 1950, 4140, 2370}, {4140, 2460, 4140, 2880},
    {3930, 2550, 4080, 2880}, {3750, 2130, 3900, 2460}, {3540, 1740, 3690, 2070},
}};
// clang-format on

// The pieces' zigzag: two rows, with tav(6) left of tav(5).
struct Spot {
  form::Twips left, top;
};
// Indexed by piece: indices 0, 2, 4 and 5 sit on the lower row at 8790, and 1, 3 and 6 on the
// upper row at 7980.
constexpr std::array<Spot, 7> kPieceSpots{{
    {2520, 8790},
    {3330, 7980},
    {4140, 8790},
    {4965, 7980},
    {5775, 8790},
    {7410, 8790},
    {6585, 7980},
}};

struct PeopleDesign {
  form::Twips left, top, width, height;
  const std::string& picture;
};

// The hole, the antagonist, the pieces, the slots and the piece picture's holder.
void designGamePictures(TavrelForm& f) {
  // With top 0, the goal line (its bottom edge) starts at 0 + 2265 = 2265. The sinking after a win
  // moves it down.
  place(f.ho, 2423, 0, 5865, 2265);
  f.ho.fillColor = colors::grey;

  // The entry moves it 100 left and 70 up per 40 ms tick until left ≤ 4283. That takes 52 ticks,
  // about two seconds, and it ends at 4190, 2810.
  place(f.def, 9390, 6450, 2115, 1665);
  f.def.picture = pictures::antagonist;

  for (std::size_t i = 0; i < f.tav.size(); ++i) {
    design(f.tav[i], kPieceSpots[i].left, kPieceSpots[i].top, 795, 795, pictures::piece);
    // Clicks on the pieces wait until the antagonist has arrived.
    f.tav[i].enabled = false;
  }
  for (std::size_t i = 0; i < f.tav2.size(); ++i) {
    // Lefts 3638, 4853 and 6068: each slot is 1005 wide at a 1215 pitch, so they stand 210 apart.
    place(f.tav2[i], 3638 + 1215 * static_cast<form::Twips>(i), 720, 1005, 1005);
    f.tav2[i].sunkenFrame = true;
  }
  design(f.tav3, 210, 240, 675, 675, pictures::piece);
}

void designLabels(TavrelForm& f) {
  design(f.Label1[0], {"tavrel hole", 4463, 150, 1785, 360, colors::darkGrey, kGothic, 18, true});
  design(f.Label2, {"フロン君登場", 3735, 3360, 3240, 525, colors::yellow, kPop, 26.25, false});
  design(f.Label3, {"やったるでー", 7410, 4890, 2700, 435, colors::blue, kPop, 21.75, false});
  // The countdown takes one off per 1000 ms from here and stops at 0, while gametime's single
  // interval is 60000 ms.
  design(f.cou, {"60", 9630, 1470, 795, 585, colors::orange, kPop, 26.25, false});
  f.cou.autoSize = false;
  f.cou.sunkenFrame = true;
  design(f.oyomi, {"お読みください", 300, 1050, 1905, 285, colors::magenta, kGothic, 14.25, true});
  f.oyomi.font.underline = true;
  f.oyomi.customPointer = true;
  design(f.Label4, {"これで安心", 4485, 4620, 1815, 360, colors::cyan, kPopS, 18, false});
  f.Label4.visible = false;
}

// The people pictures, the sun and the rays.
void designClosingScene(TavrelForm& f) {
  const std::array<PeopleDesign, 4> people{{
      {4110, 5220, 2505, 3105, pictures::threeWomen},
      {4185, 5790, 2355, 1875, pictures::twoChildren},
      {4545, 5340, 1635, 2655, pictures::sunHatWoman},
      {4515, 6090, 1695, 1485, pictures::darkFigure},
  }};
  for (std::size_t i = 0; i < f.hito.size(); ++i) {
    design(f.hito[i], people[i].left, people[i].top, people[i].width, people[i].height, people[i].picture);
  }
  design(f.sun, 3878, -1380, 2955, 2925, pictures::sun);

  // Grouped by six: sigaiT shows entries k, k + 6 and k + 12 together, which is the same dash in
  // each group. The width is in pixels, but the ends are in twips.
  for (std::size_t i = 0; i < f.sigai.size(); ++i) {
    f.sigai[i].x1 = kSegments[i].x1;
    f.sigai[i].y1 = kSegments[i].y1;
    f.sigai[i].x2 = kSegments[i].x2;
    f.sigai[i].y2 = kSegments[i].y2;
    f.sigai[i].color = colors::purple;
    f.sigai[i].widthPixels = 3;
    f.sigai[i].visible = false;
  }
}

void designButtonsAndFields(TavrelForm& f) {
  design(f.st, "Start", 4118, 5970, 2475, 720, 36);
  f.st.faceColor = colors::cyan;
  design(f.Command1, "homepage", 9330, 240, 1245, 375, 9.75);
  f.Command1.faceColor = colors::magenta;
  design(f.re, "Retry", 9330, 720, 1245, 375, 11.25);

  design(f.Text1, "", 660, 5340, 855, 525);
  design(f.Text2, "0", 1260, 360, 525, 345);
  design(f.Text3, "Text3", 2010, 240, 465, 435);
  // Its top of 3000 stops the slots' sinking: starting at 720 and moving in steps of 50, they pass
  // it on the 46th tick, at 3020.
  design(f.Text4, "0", 7020, 3000, 585, 495);
}

}  // namespace

// Each timer takes its name, its interval in milliseconds and whether it runs at load. Only fugT
// runs at load, so the entry starts by itself.
TavrelForm::TavrelForm(const form::Clock& clock)
    : fugT(clock, "fugT", 40, true),
      fuT(clock, "fuT", 200, false),
      futT(clock, "futT", 50, false),
      sele(clock, "sele", 30, false),
      gamecou(clock, "gamecou", 1000, false),
      gametime(clock, "gametime", 60000, false),
      tav2T(clock, "tav2T", 100, false),
      hole(clock, "hole", 100, false),
      sigaiT(clock, "sigaiT", 300, false),
      hitoT(clock, "hitoT", 1500, false) {
  caption = "tavrel";
  backColor = colors::green;
  scaleWidth = 10710;
  scaleHeight = 10410;
  designGamePictures(*this);
  designLabels(*this);
  designClosingScene(*this);
  designButtonsAndFields(*this);
  addInDrawingOrder();

  // Only the buttons take the keyboard focus, in this order.
  addTabStop(re);
  addTabStop(Command1);
  addTabStop(st);

  // The timers are added in the members' declared order.
  for (form::Timer* timer : {&fugT, &fuT, &futT, &sele, &gamecou, &gametime, &tav2T, &hole, &sigaiT, &hitoT}) {
    addTimer(*timer);
  }
}

// Bottom first: the hole, the antagonist, the pieces, the slots, the labels,
// the closing scene, and the buttons above everything.
void TavrelForm::addInDrawingOrder() {
  // Each addControl puts a control above the ones before it, so the antagonist and the pieces
  // passing over the hole cover it.
  addControl(ho);
  addControl(def);
  for (auto& piece : tav) addControl(piece);
  for (auto& slot : tav2) addControl(slot);
  addControl(tav3);
  addControl(Label1[0]);
  addControl(Label2);
  addControl(Label3);
  addControl(cou);
  addControl(oyomi);
  for (auto& person : hito) addControl(person);
  addControl(Label4);
  addControl(sun);
  for (auto& segment : sigai) addControl(segment);
  addControl(re);
  addControl(Command1);
  addControl(st);
}

}  // namespace game

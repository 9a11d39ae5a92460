/*
 * Builds the splash, login, guest login and settings pages, along with the label, button and
 * avatar helpers they share. Each page builder creates its objects under the canvas, stores in the
 * controller the widgets it will update later, binds button taps to controller methods, and adds
 * the finished screen or window to the controller's list. The builders only lay things out and
 * connect them; what a tap does is decided in the controller.
 */
#include "game/scenes/title_scene_pages.h"

#include "engine/ui/input_field.h"
#include "game/config/game_skin_data.h"
#include "game/ui/localization.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_page_builders.h"
#include "game/ui/ui_text.h"

namespace bluff {

using MarloUiFramework::UIButton;
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr int kGuestAvatarCells = 8;
// Cells are 84 wide, so this pitch leaves a gap of 6 between neighbours.
constexpr float kAvatarCellPitch = 90;
constexpr float kCaptionHeight = 34;
constexpr Vec2 kGuestWindowSize{820, 560};

// Captions in the language they name, so that a player who does not read the current one finds
// their own.
constexpr const char* kLanguageNames[] = {"English", "Français", "Deutsch",
                                          "Español", "Italiano", "Português"};

}  // namespace

void TitleBackdrop(GameObject* page) {
  MakePicture(page, "Backdrop", {0, 0}, {1280, 720}, "Table/table_bg");
}

engine::Text* FittedLabel(GameObject* parent, std::string name, Vec2 centre, Vec2 size,
                          std::string_view style, LKeys key) {
  engine::Text* label = MakeLocalizedLabel(parent, std::move(name), centre, size, style, key);
  // The shrink flag exists only on a UIText, so a label without that component is returned as it
  // was built. The text is already set by this point, hence the Refresh after changing the flag.
  if (auto* styled = label->gameObject()->GetComponent<MarloUiFramework::UIText>()) {
    styled->shrinkToFit = true;
    styled->Refresh();
  }
  return label;
}

MarloUiFramework::UIButton* CaptionButton(TitlePages& pages, GameObject* parent, std::string name,
                                          Vec2 centre, Vec2 size, std::string_view style,
                                          LKeys caption, std::function<void()> action) {
  // The caption is inset by 12 on each side, and its height is the button's less 16, capped at
  // kCaptionHeight. A 260 x 76 button gets a 236 x 34 caption; only buttons under 50 high get less
  // than 34.
  BuiltButton built = MakeStyledButton(parent, std::move(name), centre, size, style);
  // One line's height: a long caption shrinks rather than breaking inside a word.
  FittedLabel(built.button->gameObject(), "Caption", {0, 2},
              {size.x - 24, std::min(size.y - 16, kCaptionHeight)}, "button", caption);
  pages.bindings.Bind(built.button, std::move(action));
  return built.button;
}

std::array<engine::Text*, 6> LanguageButtons(TitlePages& pages, GameObject* parent, Vec2 centre) {
  GameObject* group = MakeRect(parent, "LanguageButtons", centre, {900, 200});
  std::array<engine::Text*, 6> texts{};
  // One index serves kLanguageCodes, kLanguageNames and texts, so the codes and names must keep
  // the same order, and there can be no more than six of them.
  for (size_t i = 0; i < kLanguageCodes.size(); ++i) {
    // Three columns by two rows: index 4 gives column 1 and the lower row, so (0, -50). Buttons
    // 270 wide at steps of 300 leave gaps of 30.
    const float x = -300.f + 300.f * static_cast<float>(i % 3);
    const float y = i < 3 ? 50.f : -50.f;
    BuiltButton built = MakeStyledButton(group, std::string("Lang_") + kLanguageNames[i], {x, y},
                                         {270, 80}, "blue", "button");
    // Set as plain text with no localisation key, so the caption does not depend on the current
    // language.
    built.label->text = kLanguageNames[i];
    texts[i] = built.label;
    const LanguageCode code = kLanguageCodes[i];
    // The handler outlives this call and the TitlePages bundle, which is a local of the scene
    // builder. It therefore captures the controller itself and a copy of the code, not `pages`.
    IntroScreenUIController& controller = pages.controller;
    pages.bindings.Bind(built.button, [&controller, code] { controller.ChangeLanguage(code); });
  }
  return texts;
}

Vec2 GuestAvatarCellCentre(int index, size_t count) {
  // Centres the row on zero. With 8 cells, index 0 lies at 90 * (0 - 3.5) = -315 and index 7 at
  // 315; a single cell lies at 0. The count becomes a float before 1 is subtracted, because an
  // unsigned zero would wrap round.
  return {kAvatarCellPitch * (static_cast<float>(index) - (static_cast<float>(count) - 1) / 2), 0};
}

UIGuestAvatar MakeGuestAvatarCell(GameObject* parent, int index, Vec2 centre) {
  const auto& sprites = GameSkinData::currentGameData().guestAvatars();
  GameObject* cell = MakeRect(parent, "Avatar_" + std::to_string(index), centre, {84, 84});
  UIGuestAvatar built;
  built.index = index;
  // The button's own picture is a clear one that takes the taps: a press tints its button's
  // picture and then restores it, which would wipe out the selection's colour.
  cell->AddComponent<engine::Image>()->color = engine::Color::Clear();
  built.button = cell->AddComponent<MarloUiFramework::UIButton>();
  built.bgSprite = MakePicture(cell, "Background", {0, 0}, {84, 84}, "");
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. An index outside the configured avatars still gives a complete cell, only with an empty
  // sprite name.
  const bool known = index >= 0 && static_cast<size_t>(index) < sprites.size();
  built.avatarSprite = MakePicture(cell, "Picture", {0, 0}, {72, 72},
                                   known ? sprites[static_cast<size_t>(index)] : std::string());
  return built;
}

void BuildSplashScreen(TitlePages& pages) {
  UIScreen* screen = CreateScreen(pages.canvas, "SplashScreen", UIScreens::SplashScreen);
  screen->hasEntryAnimation = false;  // the first thing shown: no slide
  screen->showBannerAd = false;
  GameObject* page = screen->gameObject();
  TitleBackdrop(page);
  MakePicture(page, "Logo", {0, 60}, {560, 320}, "UI/logo");
  engine::Text* status = MakeStyledLabel(page, "Status", {0, -220}, {800, 50}, "status");
  status->text = "";
  // The controller writes its progress through this pointer, so the label starts out empty.
  pages.controller.splashScreenStatusLabel = status;
  pages.controller.screens.push_back(screen);
}

void BuildLoginScreen(TitlePages& pages) {
  UIScreen* screen = CreateScreen(pages.canvas, "LoginScreen", UIScreens::LoginScreen);
  screen->showBannerAd = false;
  GameObject* page = screen->gameObject();
  TitleBackdrop(page);
  MakePicture(page, "Logo", {0, 220}, {380, 216}, "UI/logo");
  GameObject* languages = MakeRect(page, "SelectLanguage", {0, -80}, {1000, 340});
  MakeStyledImage(languages, "panel");
  FittedLabel(languages, "Title", {0, 120}, {800, 60}, "title", LKeys::SELECTLANGUAGE);
  // The returned texts are dropped here; langButtonTexts holds the settings screen's set instead.
  LanguageButtons(pages, languages, {0, -30});
  // The picker starts hidden, and the pointer stored next gives the controller the means to show
  // it. Until then the page is just the backdrop and logo.
  languages->SetActive(false);
  pages.controller.selectLangButtons = languages;
  pages.controller.screens.push_back(screen);
}

void BuildGuestLoginWindow(TitlePages& pages) {
  IntroScreenUIController& controller = pages.controller;
  BuiltWindow built =
      CreateFramedWindow(pages.canvas, "GuestLoginWindow", UIWindows::GuestLoginWindow,
                         LKeys::LOGINASGUEST, kGuestWindowSize);
  pages.bindings.Bind(built.closeButton,
                      [&controller] { controller.HideWindow(UIWindows::GuestLoginWindow); });
  GameObject* content = built.content;
  FittedLabel(content, "Prompt", {0, 150}, {700, 44}, "body", LKeys::ENTERTHEGUESTNAME);

  GameObject* field = MakeRect(content, "NameField", {0, 95}, {520, 60});
  field->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  auto* input = field->AddComponent<engine::InputField>();
  input->characterLimit = 20;
  engine::Text* typed = MakeRect(field, "Text", {0, 0}, {480, 52})->AddComponent<engine::Text>();
  typed->fontSize = 28;
  // The text lies over the field's image, so it must let taps through to the input field beneath.
  typed->raycastTarget = false;
  input->textComponent = typed;
  controller.guestNameInputField = input;

  GameObject* avatars = MakeRect(content, "Avatars", {0, -25}, {720, 100});
  controller.guestAvatarParent = avatars;
  const auto& sprites = GameSkinData::currentGameData().guestAvatars();
  // Shows as many avatars as are configured, up to kGuestAvatarCells: 12 sprites give 8 cells, 3
  // give 3, and none leaves the row empty. Eight cells at a pitch of 90 just fill the 720 wide
  // parent, so a higher limit needs a wider row.
  const int cells = std::min<int>(kGuestAvatarCells, static_cast<int>(sprites.size()));
  for (int i = 0; i < cells; ++i) {
    UIGuestAvatar cell =
        MakeGuestAvatarCell(avatars, i, GuestAvatarCellCentre(i, static_cast<size_t>(cells)));
    // Cells are added in index order, and the index stored in each cell is the same number its
    // button passes to SelectAvatar.
    controller.guestAvatars.push_back(cell);
    // The loop counter is captured by value; a reference would dangle once the loop ends.
    pages.bindings.Bind(cell.button, [&controller, i] { controller.SelectAvatar(i); });
  }
  CaptionButton(pages, content, "SubmitButton", {0, -150}, {260, 76}, "green", LKeys::SUBMIT,
                [&controller] { controller.SubmitUserName(); });
  controller.windows.push_back(built.window);
}

void BuildSettingsScreen(TitlePages& pages) {
  IntroScreenUIController& controller = pages.controller;
  UIScreen* screen = CreateScreen(pages.canvas, "SettingsScreen", UIScreens::SettingsScreen);
  GameObject* page = screen->gameObject();
  TitleBackdrop(page);
  GameObject* panel = MakeRect(page, "Panel", {0, 44}, {1040, 600});
  MakeStyledImage(panel, "panel");
  FittedLabel(panel, "Title", {0, 250}, {600, 60}, "title", LKeys::SETTINGS);
  UIButton* back =
      MakeIconButton(page, "BackButton", {-590, 316}, "icon_button_back", pages.bindings);
  pages.bindings.Bind(back, [&controller] { controller.HandleBack(); });

  // Pointers to members let one loop build both rows: `toggle` is the method a tap calls, and
  // `tick` is the controller field that receives the row's tick mark. A further switch needs a
  // table entry and both of those members.
  struct Switch {
    const char* name;
    float x;
    LKeys caption;
    void (IntroScreenUIController::*toggle)();
    engine::GameObject* IntroScreenUIController::*tick;
  };
  const Switch switches[] = {
      {"MusicSwitch", -220, LKeys::MUSIC, &IntroScreenUIController::ToggleMusic,
       &IntroScreenUIController::toggleMusicTickMark},
      {"SFXSwitch", 220, LKeys::SFX, &IntroScreenUIController::ToggleSFX,
       &IntroScreenUIController::toggleSFXTickMark}};
  for (const Switch& s : switches) {
    GameObject* row = MakeRect(panel, s.name, {s.x, 174}, {380, 80});
    BuiltButton box = MakeStyledButton(row, "Toggle", {-140, 0}, {68, 68}, "grey");
    box.button->GetComponent<engine::Image>()->sprite = "UI/checkbox_off";
    box.button->style = {};  // the check box keeps its own picture
    // Member access binds tighter than .*, so this reads as controller.*(s.tick) and assigns the
    // field named by the row. The tick is a child of the box and covers the unchecked picture, so
    // switching it on or off is enough to change the look.
    controller.*s.tick =
        MakePicture(box.button->gameObject(), "TickMark", {0, 0}, {68, 68}, "UI/checkbox_on")
            ->gameObject();
    engine::Text* caption = FittedLabel(row, "Caption", {50, 0}, {260, 60}, "body", s.caption);
    caption->alignment = engine::TextAnchor::MiddleLeft;
    // Copied out because the handler runs long after the local `switches` table is gone.
    const auto toggle = s.toggle;
    pages.bindings.Bind(box.button, [&controller, toggle] { (controller.*toggle)(); });
  }
  FittedLabel(panel, "LanguageTitle", {0, 106}, {700, 40}, "body", LKeys::SELECTLANGUAGE);
  // Kept in kLanguageCodes order, so the controller can find a button's text by its language.
  controller.langButtonTexts = LanguageButtons(pages, panel, {0, -6});
  struct Link {
    const char* name;
    LKeys caption;
    void (IntroScreenUIController::*open)();
  };
  const Link links[] = {
      {"TermsOfUseButton", LKeys::TERMSOFUSE, &IntroScreenUIController::ShowTermsOfUse},
      {"FacebookPageButton", LKeys::FACEBOOKPAGE, &IntroScreenUIController::ShowFacebookPage},
      {"MoreGamesButton", LKeys::MOREGAMES, &IntroScreenUIController::ShowMoreGamesWindow},
      {"RateButton", LKeys::RATENOW, &IntroScreenUIController::RateNow}};
  for (size_t i = 0; i < std::size(links); ++i) {
    const auto open = links[i].open;
    // Centres fall at -345, -115, 115 and 345. Buttons 216 wide leave gaps of 14, and the outer
    // edges at 453 stay inside the panel's half width of 520. A fifth link would run past the
    // panel's edge.
    CaptionButton(pages, panel, links[i].name, {-345.f + 230.f * static_cast<float>(i), -150},
                  {216, 58}, "grey", links[i].caption,
                  [&controller, open] { (controller.*open)(); });
  }
  CaptionButton(pages, panel, "LogOutButton", {0, -226}, {260, 60}, "red", LKeys::LOGOUT,
                [&controller] { controller.LogOutFromBackend(); });
  // The screen joins the list only after its widgets and handlers are in place, as in the other
  // screen builders.
  controller.screens.push_back(screen);
}

}  // namespace bluff

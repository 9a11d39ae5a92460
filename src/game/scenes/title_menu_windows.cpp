// The title scene's menu windows: the player's profile, its editing (name and avatar), the news,
// and the rules and how-to-play windows the game scene shows too.
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "game/config/game_skin_data.h"
#include "game/scenes/title_scene_pages.h"
#include "game/social/social_list.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_localized_text.h"
#include "game/ui/ui_page_builders.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;
using Controller = IntroScreenUIController;

constexpr Vec2 kProfileWindow{780, 520};
constexpr Vec2 kUpdateProfileWindow{860, 500};
constexpr Vec2 kNewsWindow{820, 520};
// Width reserved per avatar when the scrolled row is sized; cells laid out wider than this would
// run past the end of the row.
constexpr float kAvatarPitch = 90;

// A framed window of the menu, registered with the controller; its close mark runs `close`.
BuiltWindow MenuWindow(TitlePages& pages, std::string name, UIWindows id, LKeys title, Vec2 size,
                       std::function<void()> close) {
  BuiltWindow built = CreateFramedWindow(pages.canvas, std::move(name), id, title, size);
  // The close mark is bound here, so each window made through this helper supplies its own closing
  // action and can do more than hide itself.
  pages.bindings.Bind(built.closeButton, std::move(close));
  pages.controller.windows.push_back(built.window);
  return built;
}

// A one-line text field on the field picture.
engine::InputField* NameField(GameObject* parent, Vec2 centre, Vec2 size) {
  GameObject* field = MakeRect(parent, "NameField", centre, size);
  field->AddComponent<engine::Image>()->sprite = "UI/text_line_bg";
  auto* input = field->AddComponent<engine::InputField>();
  // Limits typed names to 20 characters in the field itself.
  input->characterLimit = 20;
  // The text area is inset by 20 at each side and 4 above and below: a field of 520 by 60 gets
  // text of 480 by 52.
  engine::Text* typed =
      MakeRect(field, "Text", {0, 0}, {size.x - 40, size.y - 8})->AddComponent<engine::Text>();
  typed->fontSize = 28;
  // Taps pass through the text to the field behind it, which is what handles input.
  typed->raycastTarget = false;
  input->textComponent = typed;
  return input;
}

void BuildProfileWindow(TitlePages& pages) {
  Controller& c = pages.controller;
  BuiltWindow built =
      MenuWindow(pages, "ProfileWindow", UIWindows::ProfileWindow, LKeys::PLAYERSTATS,
                 kProfileWindow, [&c] { c.HideWindow(UIWindows::ProfileWindow); });
  GameObject* content = built.content;
  const Vec2 area = content->transform().sizeDelta;
  // Positions are measured from the centre with y up, so half the height is the upper edge and
  // `top - n` means n units below it.
  const float top = area.y / 2;

  // The picture with its loader, and the way to the editing window under it.
  GameObject* frame = MakeRect(content, "PictureFrame", {-area.x / 2 + 110, top - 100}, {160, 160});
  MakeStyledImage(frame, "panelDark");
  c.profileWindowPlayerProfileSprite =
      MakePicture(frame, "Picture", {0, 0}, {140, 140}, "Avatars/avatar_00");
  c.profileLoader =
      MakePicture(frame, "Loader", {0, 0}, {80, 80}, "UI/loading_spinner")->gameObject();
  // The controller stores the button's object rather than the button, so it can switch the whole
  // thing on or off.
  c.updateProfileButton =
      CaptionButton(pages, content, "UpdateProfileButton", {-area.x / 2 + 110, top - 222},
                    {200, 60}, "blue", LKeys::UPDATEPROFILE, [&c] { c.ShowUpdateProfileWindow(); })
          ->gameObject();

  // Name (tapping it edits it too), level and XP, coins, games played.
  const float x = 90;
  // With the centre at 90, this makes the column start 220 from the content's left edge and end 40
  // before the right one. The button under the picture reaches to 210, so 10 units stay free
  // between them.
  const float width = area.x - 260;
  engine::Text* name =
      InkLabel(content, "Name", {x, top - 34}, {width, 44}, 32, engine::TextAnchor::MiddleLeft);
  name->fontStyle = engine::FontStyle::Bold;
  c.profileWindowPlayerNameLabel = name;
  auto* editName = name->gameObject()->AddComponent<MarloUiFramework::UIButton>();
  // A label has to accept taps for the button on its object to work, so this is turned on for the
  // name.
  name->raycastTarget = true;
  pages.bindings.Bind(editName, [&c] { c.ShowUpdateProfileWindow(); });
  c.profileWindowEditNameButton = name->gameObject();
  c.profileWindowPlayerLevelLabel =
      InkLabel(content, "Level", {x, top - 96}, {width, 64}, 22, engine::TextAnchor::MiddleLeft);
  MakePicture(content, "XPBar", {x, top - 142}, {width, 18}, "UI/bar_bg");
  engine::Image* fill = MakePicture(content, "XPFill", {x, top - 142}, {width, 18}, "UI/bar_fill");
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  // Empty until the controller sets the player's progress; the fill lies exactly over the track
  // made just before it.
  fill->SetFillAmount(0);
  c.profileWindowProfileLevelSlider = fill;
  // The icon is 40 wide and centred 20 inside the column, so it sits flush with the column's left
  // edge. The amount beside it starts 60 in, leaving 20 after the icon, and ends at the column's
  // right edge.
  MakePicture(content, "CoinIcon", {x - width / 2 + 20, top - 184}, {40, 40}, "UI/coin");
  c.profileWindowPlayerCoinsLabel = InkLabel(content, "Coins", {x + 30, top - 184},
                                             {width - 60, 40}, 26, engine::TextAnchor::MiddleLeft);
  c.profileWindowPlayerCoinsLabel->fontStyle = engine::FontStyle::Bold;
  c.profileWindowGamePlayedStatsLabel = InkLabel(content, "GamesPlayed", {x, top - 228},
                                                 {width, 36}, 22, engine::TextAnchor::MiddleLeft);

  // The account id, to copy, and the hint that it was copied.
  GameObject* account = MakeRect(content, "Account", {0, -area.y / 2 + 42}, {area.x - 20, 64});
  auto* band = account->AddComponent<engine::Image>();
  band->color = engine::Color::Hex(0xffe0a3);
  band->raycastTarget = false;
  InkLabel(account, "Caption", {-area.x / 2 + 50, 0}, {60, 40}, 22)->text = "ID";
  // The id runs from 110 right of the content's left edge to 190 short of the right edge. The copy
  // button begins 180 short of it, so a gap of 10 remains, and bestFit keeps a long id inside.
  c.accountIDLabel = InkLabel(account, "AccountID", {-40, 0}, {area.x - 300, 44}, 20,
                              engine::TextAnchor::MiddleLeft);
  c.accountIDLabel->bestFit = true;
  CaptionButton(pages, account, "CopyIDButton", {area.x / 2 - 100, 0}, {160, 52}, "yellow",
                LKeys::COPY, [&c] { c.CopyUserID(); });
  engine::Text* copied = InkLabel(content, "CopiedHint", {0, -area.y / 2 + 92}, {area.x, 30}, 20);
  FollowLanguage(copied, LKeys::IDCOPIED);
  copied->color = engine::Color::Hex(0x2e7d32);
  // Hidden at first; the controller shows it through the pointer stored below.
  copied->gameObject()->SetActive(false);
  c.accountIDCopiedHintText = copied;
}

// The name field, the row of every configured avatar (scrolled sideways; the controller makes
// its cells each time the window opens) and the save button.
void BuildUpdateProfileWindow(TitlePages& pages) {
  Controller& c = pages.controller;
  BuiltWindow built =
      MenuWindow(pages, "UpdateProfileWindow", UIWindows::UpdateProfileWindow, LKeys::UPDATEPROFILE,
                 kUpdateProfileWindow, [&c] { c.CloseUpdateProfileWindow(); });
  GameObject* content = built.content;
  const Vec2 area = content->transform().sizeDelta;
  const float top = area.y / 2;
  FittedLabel(content, "Prompt", {0, top - 26}, {area.x - 40, 40}, "body",
              LKeys::ENTERTHEGUESTNAME);
  c.updateGuestNameInputField = NameField(content, {0, top - 84}, {520, 60});

  const Vec2 view{area.x - 20, 100};
  GameObject* scroller = MakeRect(content, "AvatarScroll", {0, top - 200}, view);
  // The mask takes its shape from this image, so the image must exist although it is fully clear;
  // showMaskGraphic keeps it from being drawn.
  scroller->AddComponent<engine::Image>()->color = engine::Color::Clear();
  scroller->AddComponent<engine::Mask>()->showMaskGraphic = false;
  auto* scroll = scroller->AddComponent<engine::ScrollRect>();
  scroll->vertical = false;
  // Counted once, when the window is built, while the cells are made at each opening. The row's
  // width therefore assumes that the list of avatars doesn't grow in between.
  const size_t count = GameSkinData::currentGameData().guestAvatars().size();
  // Never narrower than the view. If the view is 800 wide, 5 avatars need 450 and the row stays at
  // 800, while 12 need 1080 and the row can scroll.
  const float width = std::max(view.x, kAvatarPitch * static_cast<float>(count));
  // The shift lines up the left edges, since both rectangles are placed by their centres. For a
  // row of 1080 in a view of 800 it is 140, which puts the row's left edge at 140 - 540 = -400,
  // the view's own edge, so the first avatar is visible at the start.
  scroll->content = MakeRect(scroller, "Avatars", {(width - view.x) / 2, 0}, {width, view.y});
  c.updateAvatarScrollView = scroll;
  // The scrolled content doubles as the parent of the avatar cells, so whatever the controller
  // adds there moves with the row.
  c.updateGuestAvatarParent = scroll->content;

  CaptionButton(pages, content, "SaveProfileButton", {0, -area.y / 2 + 44}, {260, 70}, "green",
                LKeys::SAVE, [&c] { c.SubmitUpdateUserName(); });
}

}  // namespace

void BuildProfileWindows(TitlePages& pages) {
  BuildProfileWindow(pages);
  BuildUpdateProfileWindow(pages);
}

void BuildTitleNewsWindow(TitlePages& pages) {
  Controller& c = pages.controller;
  BuiltWindow built = MenuWindow(pages, "TitleNewsWindow", UIWindows::TitleNewsWindow, LKeys::NEWS,
                                 kNewsWindow, [&c] { c.HideWindow(UIWindows::TitleNewsWindow); });
  const Vec2 area = built.content->transform().sizeDelta;
  c.titleNewsTitleText =
      InkLabel(built.content, "NewsTitle", {0, area.y / 2 - 34}, {area.x - 40, 52}, 30);
  c.titleNewsTitleText->fontStyle = engine::FontStyle::Bold;
  c.titleNewsTitleText->bestFit = true;
  // The body is lowered by 30 and is 90 shorter than the content, so its top lies 75 below the
  // upper edge. The headline ends at 60, which leaves 15 between them. Both texts are filled in by
  // the controller.
  c.titleNewsBodyText = InkLabel(built.content, "NewsBody", {0, -30}, {area.x - 60, area.y - 90},
                                 22, engine::TextAnchor::UpperLeft);
}

void BuildTitleHelpWindows(TitlePages& pages) {
  BuildGameRulesWindow(pages.canvas, pages.controller, pages.bindings);
  BuildHowToPlayWindow(pages.canvas, pages.controller, pages.bindings);
}

}  // namespace bluff

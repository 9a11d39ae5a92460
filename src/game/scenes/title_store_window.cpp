// The store window: the coin packs a player could buy, shown greyed with their buy buttons
// switched off, and the note that this version sells nothing. The game has no payment service;
// the window shows what the store would offer rather than an empty frame.
#include <array>
#include <string>

#include "engine/ui/canvas_group.h"
#include "game/scenes/title_scene_pages.h"
#include "game/social/social_list.h"
#include "game/ui/ui_builders.h"
#include "game/ui/ui_localized_text.h"
#include "game/ui/ui_page_builders.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kStoreWindow{960, 520};
constexpr Vec2 kPackCard{196, 250};
// Cards 196 wide leave gaps of 16, and four of them span 3 * 212 + 196 = 832 of the 960 wide
// window.
constexpr float kPackPitch = 212;
constexpr float kUnavailableAlpha = 0.55f;

struct CoinPack {
  int coins;
  const char* price;
};
constexpr std::array<CoinPack, 4> kCoinPacks{
    {{1000, "$0.99"}, {2500, "$1.99"}, {7500, "$4.99"}, {20000, "$9.99"}}};

// 20000 -> "20,000".
std::string GroupedDigits(int value) {
  // Commas go in from the right, so an insertion never shifts a position still to be visited. For
  // 20000 the only stop is 2; for 1000000 the stops are 4 and then 1, giving "1,000,000". With
  // three digits or fewer the loop does not run. The value must not be negative, as a minus sign
  // would be counted as a digit.
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

void PackCard(GameObject* parent, size_t index, const CoinPack& pack, float y) {
  // Centres the row: the four cards lie at -318, -106, 106 and 318. Dividing by 2.f keeps the half
  // step that integer division would lose.
  const float x = kPackPitch * (static_cast<float>(index) - (kCoinPacks.size() - 1) / 2.f);
  GameObject* card = MakeRect(parent, "Pack_" + std::to_string(pack.coins), {x, y}, kPackCard);
  MakeStyledImage(card, "panel");
  // The group's alpha fades the card together with its children, so the pictures and labels need
  // no colours of their own for the greyed look.
  card->AddComponent<engine::CanvasGroup>()->alpha = kUnavailableAlpha;
  MakePicture(card, "Coins", {0, 58}, {96, 96}, index == 0 ? "UI/coin" : "UI/coin_stack");
  engine::Text* amount = InkLabel(card, "Amount", {0, -12}, {kPackCard.x - 30, 40}, 30);
  amount->text = GroupedDigits(pack.coins);
  amount->fontStyle = engine::FontStyle::Bold;
  FollowLanguage(InkLabel(card, "Unit", {0, -44}, {kPackCard.x - 30, 28}, 20), LKeys::COINS);
  BuiltButton buy = MakeStyledButton(card, "BuyButton", {0, -90}, {150, 52}, "grey", "button");
  buy.label->text = pack.price;
  // No handler is bound to this button either, so enabling it alone would not start a purchase.
  buy.button->interactable = false;
}

}  // namespace

void BuildStoreWindow(TitlePages& pages) {
  IntroScreenUIController& c = pages.controller;
  BuiltWindow built = CreateFramedWindow(pages.canvas, "StoreWindow", UIWindows::StoreWindow,
                                         LKeys::STORE, kStoreWindow);
  pages.bindings.Bind(built.closeButton, [&c] { c.HideWindow(UIWindows::StoreWindow); });
  c.windows.push_back(built.window);
  // Positions below come from the content's own size, not from kStoreWindow, so they follow the
  // space the frame provides.
  const Vec2 area = built.content->transform().sizeDelta;
  GameObject* packs = MakeRect(built.content, "Packs", {0, 0}, area);
  // Puts the top edge of the cards 24 below the top of the content: half the content height, less
  // half a card, less the margin.
  for (size_t i = 0; i < kCoinPacks.size(); ++i)
    PackCard(packs, i, kCoinPacks[i], area.y / 2 - kPackCard.y / 2 - 24);
  engine::Text* note =
      InkLabel(built.content, "UnavailableNote", {0, -area.y / 2 + 60}, {area.x - 40, 60}, 24);
  note->fontStyle = engine::FontStyle::Bold;
  // Translations differ in length, so the font may shrink to keep the note inside its box.
  note->bestFit = true;
  FollowLanguage(note, LKeys::PURCHASESUNAVAILABLE);
}

}  // namespace bluff

/*
 * Builds the game table as a tree of nodes and collects pointers to its parts in a TableScene.
 * BuildGameTable makes the GameManager first, because buttons, deck and AI need it, then the table
 * with its seats and hands, then the windows that lie over it. Small helpers make buttons,
 * markers, hands and notices; larger ones fill their share of the scene by reference. At the end
 * the table UI is hidden and the finished scene is attached to the manager, which receives the
 * button taps.
 */
#include "game/scenes/game_scene.h"
#include "game/scenes/scene_nodes.h"

#include <string>

#include "game/scenes/game_scene_chat.h"
#include "game/scenes/game_scene_online.h"
#include "game/scenes/game_scene_setup.h"
#include "game/table/highlights.h"
#include "game/table/table_types.h"

namespace bluff {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using scene::kInkOnPaper;
using scene::Label;
using scene::Node;
using scene::Picture;
using scene::Window;

// Where the seats sit on the design canvas (origin at the centre, y up): the local seat at the
// bottom left, then the left, top and right places of the table.
struct SeatPlace {
  const char* name;
  Vec3 avatar;
  Vec3 marker;     // claim and pass markers
  Vec3 handCount;  // offset of the hand-count badge from the avatar
};
// The hand-count badges point towards the middle of the table. Seat2's badge lies at x = -510 + 70
// = -440, and Seat4's offset is negative so that its badge mirrors this at 510 - 70 = 440.
constexpr SeatPlace kSeatPlaces[4] = {
    {"Seat1", {-490, -230, 0}, {-330, -130, 0}, {70, 40, 0}},
    {"Seat2", {-510, 60, 0}, {-300, 150, 0}, {70, 40, 0}},
    {"Seat3", {0, 274, 0}, {150, 190, 0}, {70, 40, 0}},
    {"Seat4", {510, 60, 0}, {300, 150, 0}, {-70, 40, 0}},
};

// The caption is a child named "Label". BuildRankPicker looks it up by that name to recolour it,
// so the name must not change on its own.
engine::Button* Button(const std::string& name, GameObject* parent, Vec3 at, Vec2 size,
                       const std::string& sprite, const std::string& text) {
  GameObject* node = Node(name, parent, at, size);
  node->AddComponent<engine::Image>()->sprite = sprite;
  auto* label = Label("Label", node, {0, 0, 0}, size, text, 26);
  label->fontStyle = engine::FontStyle::Bold;
  return node->AddComponent<engine::Button>();
}

// Makes the bubble used for claims as well as for passes. Count and badge are separate parts, so
// the rank can be hidden while the text stays.
PlayerBluff* Marker(const std::string& name, GameObject* parent, Vec3 at) {
  GameObject* node = Node(name, parent, at, {208, 77});
  auto* bubble = node->AddComponent<engine::Image>();
  bubble->sprite = "UI/claim_marker";
  // The bubble lies over the table, and as a raycast target it would take taps meant for what is
  // beneath it.
  bubble->raycastTarget = false;
  auto* marker = node->AddComponent<PlayerBluff>();
  marker->mCardCount = Label("Count", node, {-38, 0, 0}, {120, 40}, "", 18);
  marker->mCardCount->color = engine::Color::Hex(0x28325a);
  GameObject* badge = Node("Badge", node, {50, 0, 0}, {60, 60});
  marker->mBadge = badge;
  marker->mRoundValue = Label("Rank", badge, {0, 0, 0}, {60, 60}, "", 24);
  marker->mRoundValue->color = engine::Color::Hex(0x784600);
  marker->mRoundValue->fontStyle = engine::FontStyle::Bold;
  return marker;
}

// The size is given before scaling: a side hand of 90 by 300 at scale 0.7 covers 63 by 210 on the
// canvas.
GameObject* Hand(const std::string& name, GameObject* parent, Vec3 at, Vec2 size, bool vertical,
                 float spacing, float scale) {
  GameObject* hand = Node(name, parent, at, size);
  hand->transform().localScale = {scale, scale, 1};
  auto* layout = hand->AddComponent<HandLayout>();
  layout->vertical = vertical;
  layout->spacing = spacing;
  return hand;
}

// Builds a seat and returns its highlight.
GameObject* BuildSeat(TableScene& scene, GameObject* screen, int index) {
  // The index must be 0 to 3. It selects the place here and the same slot in each of the scene's
  // per-seat arrays, with the local seat at 0.
  const SeatPlace& place = kSeatPlaces[index];
  const size_t i = static_cast<size_t>(index);
  GameObject* seat = Node(place.name, screen, place.avatar, {150, 180});
  scene.mPlayerCanvasGroup[i] = seat->AddComponent<engine::CanvasGroup>();
  // A soft halo under the avatar marks the seat's place at the table (drawn first, so behind).
  GameObject* highlight =
      Picture("Highlight", seat, {0, 0, 0}, {170, 170}, "UI/seat_highlight")->gameObject();

  // Track, fill and ring are children of the indicator, so switching this one object shows or
  // hides the whole turn display. They are created from back to front, which puts the fill between
  // the track and the ring.
  GameObject* indicator = Node("TurnIndicator", seat, {0, 0, 0}, {130, 130});
  scene.mTurnIndicators[i] = indicator;
  Picture("TimerTrack", indicator, {0, 0, 0}, {130, 130}, "UI/timer_ring_track");
  engine::Image* fill = Picture("TimerFill", indicator, {0, 0, 0}, {130, 130}, "UI/timer_ring");
  // A radial fill lets the ring stand for the remaining time as part of a circle.
  fill->fillMethod = engine::Image::FillMethod::Radial360;
  scene.mPlayerTimersImage[i] = fill;
  Picture("TurnRing", indicator, {0, 0, 0}, {130, 130}, "UI/turn_ring");

  // Created after the indicator so that it is drawn above it. At 96 wide, inside a frame of 108,
  // it leaves the timer ring of 130 visible around the edge.
  scene.mProfileSprites[i] = Picture("Avatar", seat, {0, 0, 0}, {96, 96}, "Avatars/avatar_00");
  Picture("Frame", seat, {0, 0, 0}, {108, 108}, "Avatars/frame");
  Picture("NamePlate", seat, {0, -70, 0}, {150, 44}, "Table/seat_plate");
  scene.mProfileNames[i] = Label("Name", seat, {0, -70, 0}, {140, 40}, "Guest", 20);
  Picture("HandCountBadge", seat, place.handCount, {72, 44}, "UI/hand_count_badge");
  scene.mHandCountLabels[i] = Label("HandCount", seat, place.handCount, {72, 44}, "0", 20);

  GameObject* lives = Node("Lives", seat, {0, -102, 0}, {90, 26});
  // The scene keeps each seat's life icons in an array of its own; this table maps the seat index
  // to the right one. Its order must follow that of kSeatPlaces, or a seat would show another's
  // lives.
  std::array<engine::Image*, 3>* rows[] = {&scene.mLocalLivesImage, &scene.mRemoteLivesImage,
                                           &scene.mRemoteLivesImage2, &scene.mRemoteLivesImage3};
  // The three icons stand at x = -30, 0 and 30 under the name plate.
  for (size_t icon = 0; icon < 3; ++icon)
    (*rows[index])[icon] =
        Picture("Life" + std::to_string(icon + 1), lives,
                {-30.f + 30.f * static_cast<float>(icon), 0, 0}, {26, 26}, TableScene::kLifeSprite);

  // The markers are children of the screen, not of the seat, so their places are canvas positions
  // and the seat's CanvasGroup does not affect them. A seat's claim and pass markers share one
  // spot, so showing both would stack them.
  scene.mPlayerBluffs[i] = Marker("ClaimMarker" + std::to_string(index + 1), screen, place.marker);
  scene.mPlayerPasses[i] = Marker("PassMarker" + std::to_string(index + 1), screen, place.marker);
  return highlight;
}

// Fills the picker with one button per entry of kRanks. A tap passes the rank's text to the game,
// the same text that the button shows.
void BuildRankPicker(GameManager* game, TableScene& scene, GameObject* root) {
  GameObject* dialog = nullptr;
  scene.mBluffWindow = Window("RankPicker", root, {680, 320}, "UI/window_frame", &dialog);
  scene.mBluffWindowDialog = dialog;
  Label("Title", dialog, {0, 118, 0}, {560, 50}, "Choose the rank", 30);
  GameObject* row = Node("Ranks", dialog, {0, -30, 0}, {630, 120});
  // Buttons 100 wide stand 104 apart from x = -260, which leaves a gap of 4; a sixth button ends
  // up at x = 260 and makes the row symmetrical. More ranks than that would need a new start or
  // step.
  for (size_t r = 0; r < kRanks.size(); ++r) {
    const std::string rank(kRanks[r]);
    engine::Button* button =
        Button("Rank_" + rank, row, {-260.f + 104.f * static_cast<float>(r), 0, 0}, {100, 120},
               "UI/rank_button", rank);
    // The rank buttons are cream paper like the window: white letters would vanish on them.
    button->gameObject()->FindChild("Label")->GetComponent<engine::Text>()->color = kInkOnPaper;
    // The rank is captured by value, because the string made in this pass of the loop is gone by
    // the time of a tap.
    game->Bind(button, [game, rank] { game->OnSelectedBluff(rank); });
  }
}

// Needs the halos of all four seats, so the seats have to be built first. The bluffer's picture,
// name and verdict are on the left and the caller's on the right.
void BuildCallWindow(GameManager* game, TableScene& scene, GameObject* root,
                     const std::array<GameObject*, 4>& seatHighlights) {
  GameObject* dialog = nullptr;
  scene.mOpenWindow = Window("CallWindow", root, {900, 500}, "UI/window_frame", &dialog);
  // The seats' halos give way while a call is shown.
  scene.mOpenWindow->AddComponent<Highlights>(seatHighlights);
  scene.mOpenWindowDialog = dialog;
  scene.mBlufferPicture = Picture("BlufferPicture", dialog, {-340, 150, 0}, {96, 96}, "");
  scene.mBlufferName = Label("BlufferName", dialog, {-340, 85, 0}, {200, 30}, "", 20);
  scene.mBlufferName->color = kInkOnPaper;
  scene.mCallerPicture = Picture("CallerPicture", dialog, {340, 150, 0}, {96, 96}, "");
  scene.mCallerName = Label("CallerName", dialog, {340, 85, 0}, {200, 30}, "", 20);
  scene.mCallerName->color = kInkOnPaper;
  Picture("InfoLine", dialog, {0, 150, 0}, {400, 56}, "UI/text_line_bg");
  scene.mBluffInfoLabel = Label("InfoLabel", dialog, {0, 150, 0}, {390, 50}, "", 20);
  GameObject* slots = Node("Slots", dialog, {0, -20, 0}, {680, 130});
  // Slots stand 110 apart from x = -275, so the sixth lies at -275 + 550 = 275 and six of them are
  // centred.
  for (size_t k = 0; k < scene.mCardsInOpenView.size(); ++k) {
    GameObject* node = Node("Slot" + std::to_string(k + 1), slots,
                            {-275.f + 110.f * static_cast<float>(k), 0, 0}, Card::kSize);
    auto* slot = node->AddComponent<OpenViewCard>();
    slot->mCardFront = node->AddComponent<engine::Image>();
    // Suit, picture and value hang under one object that starts inactive, so a single switch
    // brings out the whole face.
    GameObject* details = GameObject::Create("Details", node);
    details->SetActive(false);
    slot->mHouseSprite = Picture("Suit", details, {0, 0, 0}, {24, 24}, "");
    slot->mHouseSprite2 = Picture("Picture", details, {0, 0, 0}, {60, 80}, "");
    slot->mCardValue = Label("Value", details, {0, 0, 0}, {40, 30}, "", 22);
    // Created after the front and the details and as large as the card, so it covers them until it
    // is hidden.
    slot->mCardBack = Picture("Back", node, {0, 0, 0}, Card::kSize, "Cards/back")->gameObject();
    slot->mButton = node->AddComponent<engine::Button>();
    // Copied into a constant of this pass, so that each button reports its own slot.
    const int index = static_cast<int>(k);
    game->Bind(slot->mButton, [game, index] { game->OnOpenSlotTapped(index); });
    scene.mCardsInOpenView[k] = slot;
  }
  // The two verdicts of one side share a position below that player's picture, so just one of each
  // pair should be active at a time.
  auto badge = [dialog](const char* name, Vec3 at, const char* sprite) {
    return Picture(name, dialog, at, {120, 120}, sprite)->gameObject();
  };
  scene.mCallerBustedBadge = badge("CallerBusted", {340, -170, 0}, "UI/verdict_cross");
  scene.mCallerWonBadge = badge("CallerWon", {340, -170, 0}, "UI/verdict_tick");
  scene.mBlufferBustedBadge = badge("BlufferBusted", {-340, -170, 0}, "UI/verdict_bluff");
  scene.mBlufferWonBadge = badge("BlufferWon", {-340, -170, 0}, "UI/verdict_true");
}

// Makes a message window with one OK button and returns it for the caller to keep.
GameObject* Notice(GameManager* game, GameObject* root, const std::string& name,
                   const std::string& text) {
  GameObject* dialog = nullptr;
  GameObject* window = Window(name, root, {560, 340}, "UI/dialog_bg", &dialog);
  Label("Message", dialog, {0, 50, 0}, {480, 120}, text, 26);
  engine::Button* ok = Button("OkButton", dialog, {0, -90, 0}, {200, 66}, "UI/button_green", "OK");
  // The window is switched off, not destroyed, so the same notice can be shown again.
  game->Bind(ok, [window] { window->SetActive(false); });
  return window;
}

void BuildResultScreen(TableScene& scene, GameObject* root) {
  GameObject* screen = GameObject::Create("ResultScreen", root);
  screen->transform().Stretch();
  screen->AddComponent<engine::Image>()->sprite = "UI/panel_dark";
  scene.mResultScreen = screen;
  engine::Text* header = Label("Header", screen, {-150, 290, 0}, {600, 70}, "", 44);
  header->fontStyle = engine::FontStyle::Bold;
  // Column headings over the rows' stake, winnings and total.
  const char* columns[] = {"Stake", "Won", "Total"};
  // The headings belong to the screen while the figures belong to rows centred at x = -150. A
  // row's stake at 40 therefore lies at -110 on the screen, its winnings at 150 - 150 = 0 and its
  // total at 110, which are the three heading positions. Moving the rows or a column means moving
  // both.
  for (int c = 0; c < 3; ++c)
    Label(std::string(columns[c]) + "Heading", screen,
          {-110.f + 110.f * static_cast<float>(c), 240, 0}, {110, 30}, columns[c], 20);
  // Rows 100 high stand 112 apart, leaving a gap of 12: the first lies at y = 180, the second at
  // 68 and the fourth at -156.
  for (size_t r = 0; r < scene.mResultRows.size(); ++r) {
    GameObject* node = Node("ResultRow" + std::to_string(r + 1), screen,
                            {-150, 180.f - 112.f * static_cast<float>(r), 0}, {640, 100});
    auto* row = node->AddComponent<ResultHandler>();
    // Created before the background so that it lies behind it. At 700 by 160 against 640 by 100 it
    // shows as a rim of 30 on each side.
    row->mGlowObject = Picture("Glow", node, {0, 0, 0}, {700, 160}, "UI/winner_glow")->gameObject();
    row->mBackgroundImage =
        Picture("Background", node, {0, 0, 0}, {640, 100}, ResultHandler::kLoserSprite);
    row->mYouIndicator = Picture("You", node, {-300, 32, 0}, {44, 44}, "UI/you_tag")->gameObject();
    row->mProfilePicture = Picture("Avatar", node, {-250, 0, 0}, {72, 72}, "");
    row->mProfileName = Label("Name", node, {-120, 0, 0}, {170, 40}, "", 22);
    row->mBetChipsLabel = Label("Stake", node, {40, 0, 0}, {110, 40}, "0", 22);
    row->mBetChipsWon = Label("Won", node, {150, 0, 0}, {110, 40}, "0", 22);
    row->mTotal = Label("Total", node, {260, 0, 0}, {110, 40}, "0", 22);
    // The rows share one header, so whatever one of them writes there replaces the text for the
    // whole screen.
    row->mResultHeader = header;
    scene.mResultRows[r] = row;
  }
  GameObject* stats = Node("StatsPanel", screen, {440, 40, 0}, {300, 320});
  stats->AddComponent<engine::Image>()->sprite = "UI/panel";
  auto* handler = stats->AddComponent<StatsHandler>();
  Label("Title", stats, {0, 125, 0}, {260, 40}, "Statistics", 26);
  const char* captions[] = {"Played", "Won", "Lost", "Win %"};
  // Captions, fields and node names are matched by position, so a new figure needs an entry at the
  // same index in all three arrays and a higher loop limit.
  engine::Text** values[] = {&handler->mGamesPlayed, &handler->mGamesWon, &handler->mGamesLost,
                             &handler->mWinPercentage};
  const char* names[] = {"GamesPlayed", "GamesWon", "GamesLost", "WinPercentage"};
  for (int k = 0; k < 4; ++k) {
    const float y = 60.f - 55.f * static_cast<float>(k);
    Label(std::string(names[k]) + "Caption", stats, {-60, y, 0}, {140, 36}, captions[k], 22);
    *values[k] = Label(names[k], stats, {80, y, 0}, {110, 36}, "0", 22);
  }
  scene.mStatsHandler = handler;
}

}  // namespace

// Children made later are drawn over earlier ones, so the order of creation is also the order of
// layers: first the table, then hands and seats, then the windows. The scene is a local value that
// the builders fill before it is handed over.
GameManager* BuildGameTable(GameObject* parent) {
  GameObject* root = GameObject::Create("GameCanvas", parent);
  // Sets the design canvas that the positions in these builders count on: x runs from -640 to 640
  // and y from -360 to 360, with the origin at the centre.
  root->transform().sizeDelta = {1280, 720};
  auto* game = root->AddComponent<GameManager>();
  TableScene scene;
  scene.mAIManager = root->AddComponent<AIManager>();
  scene.mAIManager->mGame = game;

  GameObject* screen = GameObject::Create("GameScreen", root);
  screen->transform().Stretch();
  screen->AddComponent<engine::Image>()->sprite = "Table/table_bg";
  scene.mGameScreen = screen;

  Picture("CenterArea", screen, {0, 0, 0}, {360, 220}, "Table/center_pile");
  scene.mCenterPile = Node("CenterPile", screen, {0, 0, 0}, Card::kSize);
  Picture("RoundLabelBackground", screen, {0, 98, 0}, {84, 84}, "UI/center_label_bg");
  scene.mRoundLabel = Label("RoundLabel", screen, {0, 98, 0}, {84, 84}, "", 38);
  scene.mRoundLabel->color = engine::Color::Hex(0xc62828);
  scene.mRoundLabel->fontStyle = engine::FontStyle::Bold;

  GameObject* deckPile = Node("DeckPile", screen, {220, 0, 0}, {96, 128});
  Picture("DeckSlot", deckPile, {0, 0, 0}, {96, 128}, "Table/deck_slot");
  auto* deck = deckPile->AddComponent<Deck>();
  deck->mDeckLocation = deckPile;
  deck->mGame = game;
  scene.mDeck = deck;

  // Shares its centre with the local hand and is created just before it, so it lies behind the
  // cards. At 960 by 150 against 900 by 130 it reaches 30 past the hand at the sides and 10 above
  // and below.
  GameObject* strip =
      Picture("LocalHandStrip", screen, {40, -280, 0}, {960, 150}, "UI/hand_strip_bg")
          ->gameObject();
  scene.mPlayer1Hand = Hand("Player1Hand", screen, {40, -280, 0}, {900, 130}, false, 56, 1);
  scene.mPlayer2Hand = Hand("Player2Hand", screen, {-390, 60, 0}, {90, 300}, true, 18, 0.7f);
  scene.mPlayer3Hand = Hand("Player3Hand", screen, {-200, 250, 0}, {300, 90}, false, 20, 0.7f);
  scene.mPlayer4Hand = Hand("Player4Hand", screen, {390, 60, 0}, {90, 300}, true, 18, 0.7f);
  // Has to come after the hands are made, since it fetches their layouts. The top hand serves as
  // the deck's remote grid.
  deck->mLocalPlayerGrid = scene.mPlayer1Hand->GetComponent<HandLayout>();
  deck->mRemotePlayerGrid = scene.mPlayer3Hand->GetComponent<HandLayout>();
  deck->mWhiteImage = strip;

  // The halos are not kept in the scene; they are gathered here to be passed on to the call
  // window.
  std::array<GameObject*, 4> seatHighlights{};
  for (int index = 0; index < 4; ++index)
    seatHighlights[static_cast<size_t>(index)] = BuildSeat(scene, screen, index);
  scene.mPassObject =
      Picture("PassSign", screen, {0, 0, 0}, {90, 90}, "UI/pass_sign")->gameObject();
  scene.mTimeoutObject =
      Picture("TimeoutSign", screen, {0, 0, 0}, {90, 90}, "UI/timeout_sign")->gameObject();
  BuildTableChat(*game, screen);

  // The three buttons are 56 high and 66 apart, which leaves a gap of 10. Their shared parent lets
  // the scene hide them all at once.
  GameObject* actions = Node("ActionButtons", screen, {530, -186, 0}, {150, 190});
  scene.mLocalActionButtons = actions;
  engine::Button* lay =
      Button("LayButton", actions, {0, 66, 0}, {150, 56}, "UI/button_green", "Lay");
  engine::Button* call =
      Button("CallButton", actions, {0, 0, 0}, {150, 56}, "UI/button_red", "Open");
  engine::Button* pass =
      Button("PassButton", actions, {0, -66, 0}, {150, 56}, "UI/button_yellow", "Pass");
  scene.mLayButton = lay->gameObject();
  scene.mCallButton = call->gameObject();
  scene.mPassButton = pass->gameObject();
  game->Bind(lay, [game] { game->OnBluff(); });
  // The button captioned "Open" is the one that calls a bluff, and so it is kept as mCallButton.
  game->Bind(call, [game] { game->OnOpenBluff(); });
  game->Bind(pass, [game] { game->OnPass(); });

  GameObject* waiting =
      Picture("WaitingForNextGame", screen, {0, -140, 0}, {400, 56}, "UI/text_line_bg")
          ->gameObject();
  Label("Label", waiting, {0, 0, 0}, {390, 50}, "Waiting for next game.", 22);
  scene.mWaitingForNextGame = waiting;

  // The windows are children of the root and are made after the game screen, so they cover the
  // table and do not vanish when the screen is switched off.
  BuildRankPicker(game, scene, root);
  BuildCallWindow(game, scene, root, seatHighlights);
  scene.mSelectOneCardWindow =
      Notice(game, root, "SelectOneCardWindow", "Select at least one card to lay.");
  scene.mSixCardLimitWindow =
      Notice(game, root, "SixCardLimitWindow", "You can lay at most six cards at once.");
  BuildResultScreen(scene, root);
  BuildOnlineNotices(scene, root, screen);
  // Runs after the builders because it works on the pointers they have stored, and before the
  // scene is attached, so the manager receives a table whose UI is already hidden.
  scene.HideTableUI();
  game->AttachScene(scene);
  return game;
}

void RegisterGameScene(engine::Engine& engine) {
  engine.RegisterScene(kGameSceneName, [] { BuildGameScene(); });
}

}  // namespace bluff

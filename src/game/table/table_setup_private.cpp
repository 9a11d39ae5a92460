// The way into a private table: the create-or-join screen, the creator's table choice and its
// four-digit code, the joiner's code field, the waiting screens, the failure screen with a line
// for each cause, the share button and its toast, and the back steps of these screens. The room
// session itself is the network's (RoomServiceManager), which reports back here.
#include <exception>
#include <utility>

#include "engine/core/engine.h"
#include "engine/services/platform_services.h"
#include "game/account/backend_manager.h"
#include "game/account/player_profile.h"
#include "game/common/game.h"
#include "game/config/game_skin_data.h"
#include "game/table/game_manager.h"
#include "game/table/room_code.h"
#include "game/table/table_panels.h"
#include "game/table/table_setup.h"

namespace bluff {
namespace {

std::string GameTitle() {
  try {
    return GameSkinData::currentGameData().gameTitle();
  } catch (const std::exception&) {
    return "Bluff";  // no configuration in this process (a test of the table alone)
  }
}

// A null panel counts as not showing, so OnFailedToJoinRoom then goes on to its full path instead
// of stopping early.
bool Showing(const engine::GameObject* panel) {
  return panel && panel->activeInHierarchy();
}

}  // namespace

void TableSetup::OnPrivateTable() {
  if (!IsConnectedToInternet()) {
    NoInternetFound();
    return;
  }
  mGame.SetAIMode(false);
  mPrivateRoom = true;
  mGame.SetPrivateTable(true);
  mScreenID = ScreenID::CreateOrJoin;
  isGameScreen = false;
  SlideIn(mPanels.mCreateOrJoinScreen, kPanelAbove);
  // The entry request is good for one use: exchange clears it, so a later call with no new request
  // stops at the create-or-join screen.
  const PrivateEntry entry = std::exchange(privateEntry, PrivateEntry::None);
  if (entry == PrivateEntry::Create) {
    OnCreatPrivateRoom();
    // With the table already chosen, the settings screen that OnCreatPrivateRoom has just opened
    // is answered at once with the stake at index 0. The flag is read and cleared on the Create
    // path alone.
    if (std::exchange(privateEntryTableChosen, false)) OnTableSelected(mGame.StakeAt(0));
  }
  if (entry == PrivateEntry::Join) {
    OnJoinPrivateRoom();
    // OnJoinPrivateRoom empties the field, so the code has to go in after it and before OnJoin,
    // which reads the code back out of the field.
    if (mPanels.mJoinRoomInputField) mPanels.mJoinRoomInputField->SetText(privateEntryCode);
    OnJoin();
  }
}

// First of the two create steps, one letter apart in name from the second. This one only opens the
// table settings; OnCreatePrivateRoom draws the code and connects.
void TableSetup::OnCreatPrivateRoom() {
  if (!IsConnectedToInternet()) {
    NoInternetFound();
    return;
  }
  mPrivateRoom = true;
  mCreateMode = true;
  mGame.SetPrivateTable(true);
  mGame.SetAIMode(false);
  isGameScreen = false;
  HideWindow(mPanels.mCreateOrJoinScreen);
  // The creator chooses the table's size and stake; every seat plays at both.
  mScreenID = ScreenID::TableSettings;
  ShowWindow(mPanels.mSelectNoOfPlayers);
  // The table selection window also serves games against the computer, so one seat selector is
  // shown and the other hidden. OnBackFromTableSettings tells the two uses apart by mPrivateRoom.
  HideWindow(mPanels.mSelectNoOfPlayers_AI);
  SlideIn(mPanels.mTableSelection, kPanelAbove);
}

void TableSetup::OnCreatePrivateRoom() {
  mScreenID = ScreenID::CreatingRoom;
  isGameScreen = false;
  HideWindow(mPanels.mCreateOrJoinScreen);
  HideWindow(mPanels.mTableSelection);
  if (mPanels.mCreateOrJoiningLabel) mPanels.mCreateOrJoiningLabel->text = "Creating Room";
  // Creating and joining share this waiting screen, so a detail line left by an earlier join has
  // to be cleared.
  if (mPanels.mJoiningRoomDetail) mPanels.mJoiningRoomDetail->text = "";
  SlideIn(mPanels.mCreatingRoomScreen, kPanelAbove);
  mCreateMode = true;
  // The code is drawn before Connect, so whatever the network reports back already finds this
  // room's code in mRoomData; OnRoomCreated shows it from there.
  NewRoomCode();
  mGame.network().Connect();
}

void TableSetup::NewRoomCode() {
  mRoomData = MakeRoomCode(engine().random());
}

void TableSetup::OnJoinPrivateRoom() {
  if (!IsConnectedToInternet()) {
    NoInternetFound();
    return;
  }
  mScreenID = ScreenID::JoinRoom;
  isGameScreen = false;
  SlideIn(mPanels.mJoinRoomScreen, kPanelBelow);
  HideWindow(mPanels.mCreateOrJoinScreen);
  // Emptying the field this way raises no change event, so OnJoinCodeEdited is called by hand
  // below. Without that call the join button could stay enabled from an earlier code.
  if (mPanels.mJoinRoomInputField) mPanels.mJoinRoomInputField->SetTextWithoutNotify("");
  OnJoinCodeEdited();
}

// Enables the join button for any text that is not empty. The form of the code is not checked
// here; OnJoin passes the text to ReadRoomCode.
void TableSetup::OnJoinCodeEdited() {
  if (!mPanels.mJoinButton) return;
  const engine::InputField* field = mPanels.mJoinRoomInputField;
  mPanels.mJoinButton->interactable = field && !field->text.empty();
}

void TableSetup::OnJoin() {
  mScreenID = ScreenID::JoiningRoom;
  isGameScreen = false;
  if (mPanels.mCreateOrJoiningLabel) mPanels.mCreateOrJoiningLabel->text = "Joining Room";
  // A missing input field gives code 0. The number is kept in mRoomData because the seat line and
  // the share message use it later.
  mRoomData = mPanels.mJoinRoomInputField ? ReadRoomCode(mPanels.mJoinRoomInputField->text) : 0;
  if (mPanels.mJoiningRoomDetail)
    mPanels.mJoiningRoomDetail->text = "Room " + std::to_string(mRoomData);
  SlideIn(mPanels.mCreatingRoomScreen, kPanelAbove);
  HideWindow(mPanels.mJoinRoomScreen);
  mPrivateRoom = true;
  // The create path sets this flag, so a join after an abandoned create must clear it before
  // connecting.
  mCreateMode = false;
  mGame.SetPrivateTable(true);
  mGame.SetAIMode(false);
  mGame.network().Connect();
}

// Moves the creator from the waiting screen to the one that shows the code. The creator is the
// only player counted at first, so a table for four starts with "1 of 4 players at the table".
void TableSetup::OnRoomCreated() {
  mScreenID = ScreenID::CreateRoomSuccess;
  isGameScreen = false;
  mPrivateWaiting = true;
  HideWindow(mPanels.mCreatingRoomScreen);
  SlideIn(mPanels.mRoomCreatedScreen, kPanelAbove);
  if (mPanels.mRoomCodeLabel) mPanels.mRoomCodeLabel->text = std::to_string(mRoomData);
  ShowRoomSeats(1, mGame.GetMaxPlayers());
}

// Slides nothing in: the joiner goes on waiting on the screen OnJoin opened, where ShowRoomSeats
// replaces the detail line.
void TableSetup::OnJoinedPrivateRoom() {
  mPrivateWaiting = true;
  if (mPanels.mCreateOrJoiningLabel) mPanels.mCreateOrJoiningLabel->text = "Joining Room";
}

// Writes the count to both waiting screens, so it need not know whether this client created or
// joined. With code 4821 and two of three seats taken, the creator's label reads "2 of 3 players
// at the table" and the joiner's "Room 4821: 2 of 3 players at the table".
void TableSetup::ShowRoomSeats(int here, int seats) {
  const std::string line =
      std::to_string(here) + " of " + std::to_string(seats) + " players at the table";
  if (mPanels.mRoomSeatsLabel) mPanels.mRoomSeatsLabel->text = line;
  if (mPanels.mJoiningRoomDetail)
    mPanels.mJoiningRoomDetail->text = "Room " + std::to_string(mRoomData) + ": " + line;
}

std::string TableSetup::FailureTitle(PrivateRoomFailure why) {
  switch (why) {
    case PrivateRoomFailure::CreateRefused:
      return "Create Room Failed";
    case PrivateRoomFailure::Unreachable:
      return "No Connection";
    // An unknown code, a full table and a started match share this title; FailureDetail tells them
    // apart.
    default:
      return "Invalid Room Code";
  }
}

std::string TableSetup::FailureDetail(PrivateRoomFailure why) {
  // There is no default case, so a compiler that checks enum switches can point out a new cause
  // without a text. The empty string after the switch covers values outside the enumeration.
  switch (why) {
    case PrivateRoomFailure::CreateRefused:
      return "The room service could not open a new table. Please try again.";
    case PrivateRoomFailure::UnknownCode:
      return "No table has this code. Check the code with your friend.";
    case PrivateRoomFailure::RoomFull:
      return "This table is full.";
    case PrivateRoomFailure::TableStarted:
      return "The match at this table has already started.";
    case PrivateRoomFailure::Unreachable:
      return "The room service cannot be reached. Please try again later.";
  }
  return {};
}

void TableSetup::ShowFailureText(PrivateRoomFailure why) {
  if (mPanels.mCreateOrJoinFailed) mPanels.mCreateOrJoinFailed->text = FailureTitle(why);
  if (mPanels.mCreateOrJoinFailedDetail)
    mPanels.mCreateOrJoinFailedDetail->text = FailureDetail(why);
}

void TableSetup::OnFailedToCreateRoom(PrivateRoomFailure why) {
  mPrivateWaiting = false;
  mScreenID = ScreenID::CreateRoomFailed;
  isGameScreen = false;
  // Both screens are hidden because the failure may come while either one is up, before or after
  // OnRoomCreated.
  HideWindow(mPanels.mCreatingRoomScreen);
  HideWindow(mPanels.mRoomCreatedScreen);
  ShowFailureText(why);
  SlideIn(mPanels.mCreateOrJoinFailedScreen, kPanelAbove);
}

void TableSetup::OnFailedToJoinRoom(PrivateRoomFailure why) {
  mPrivateWaiting = false;
  ShowFailureText(why);
  // The text is set before this test, so a second failure replaces the cause without sliding the
  // panel in again. The return also keeps mScreenID, and with it the action of the back key.
  if (Showing(mPanels.mCreateOrJoinFailedScreen)) return;  // only the message changes
  mScreenID = ScreenID::JoinRoomFailed;
  isGameScreen = false;
  HideWindow(mPanels.mCreatingRoomScreen);
  SlideIn(mPanels.mCreateOrJoinFailedScreen, kPanelBelow);
}

void TableSetup::ShareCode() {
  std::string links;
  if (const BackendManager* backend = BackendManager::Current())
    links = backend->shareUrlAvailablePlatformsMessage().value_or("");
  const ShareMessage message =
      MakeShareMessage(mRoomData, GameTitle(), links, PlayerProfile::playerName());
  mLastShareText = message.text;
  // No platform services count as a failed share, so the player is still asked to pass the code
  // on.
  engine::PlatformServices* platform = engine::CurrentPlatformOrNull();
  const engine::ShareResult result =
      platform ? platform->Share(message.text, message.title, message.title)
               : engine::ShareResult::Failed;
  switch (result) {
    case engine::ShareResult::CopiedToClipboard:
      ShowToast("Invitation with code " + std::to_string(mRoomData) + " copied to the clipboard");
      break;
    // No toast here: the invitation has gone to the system's own sharing.
    case engine::ShareResult::SharedBySystem:
      break;
    case engine::ShareResult::Failed:
      ShowToast("Could not share the invitation; tell your friends the code");
      break;
  }
}

void TableSetup::ShowToast(const std::string& text) {
  if (!mPanels.mShareToast) return;
  if (mPanels.mShareToastText) mPanels.mShareToastText->text = text;
  mPanels.mShareToast->SetActive(true);
  // The toast object may be destroyed before the delay ends, so the callback holds a weak
  // reference and does nothing once it is gone.
  engine::WeakRef<engine::GameObject> toast(mPanels.mShareToast);
  // Cancels the timer of an earlier toast, which would otherwise hide this one before its full
  // kToastSeconds.
  CancelInvoke("HideShareToast");
  Invoke("HideShareToast", kToastSeconds, [toast] {
    if (engine::GameObject* t = toast.get()) t->SetActive(false);
  });
}

void TableSetup::NoHostFound() {
  mPrivateWaiting = false;
  mScreenID = ScreenID::NoHostFound;
  HideWindow(mPanels.mCreatingRoomScreen);
  mGame.network().Disconnect();
  SlideIn(mPanels.mNoHostScreen, kPanelBelow);
}

// --- the back steps ------------------------------------------------------------------------------

void TableSetup::OnBackFromTableSettings() {
  // The settings were opened for a game against the computer, so there is no create-or-join screen
  // to go back to.
  if (!mPrivateRoom) {
    OnCloseSelectNoOfPlayers();
    return;
  }
  HideWindow(mPanels.mTableSelection);
  mScreenID = ScreenID::CreateOrJoin;
  SlideIn(mPanels.mCreateOrJoinScreen, kPanelBelow);
}

void TableSetup::OnBackFromCreateOrJoin() {
  HideWindow(mPanels.mCreateOrJoinScreen);
  engine::Engine& e = engine();
  // The scene is loaded only if the engine has it; otherwise the step ends with the panel closed.
  if (e.HasScene(firstSceneName)) e.LoadScene(firstSceneName);
}

void TableSetup::OnBackFromRoomCreated() {
  mPrivateWaiting = false;
  mScreenID = ScreenID::CreateOrJoin;
  mGame.network().Disconnect();  // the room is left, and with nobody in it, it ends
  HideWindow(mPanels.mRoomCreatedScreen);
  SlideIn(mPanels.mCreateOrJoinScreen, kPanelAbove);
}

// Nothing to disconnect on this step: the join path first connects in OnJoin, after this screen.
void TableSetup::OnBackFromJoinRoom() {
  mScreenID = ScreenID::CreateOrJoin;
  HideWindow(mPanels.mJoinRoomScreen);
  SlideIn(mPanels.mCreateOrJoinScreen, kPanelBelow);
}

}  // namespace bluff

#pragma once
// The title scene on the fake clock with the game scene behind it, against the real
// bluff-backend (or none: an unused port), in a prefs store and device of its own. Buttons are
// tapped through the event system, as a player's finger would.
#include <gtest/gtest.h>

#include <string>

#include "account_fixture.h"
#include "engine/ui/event_system.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_scene_hud.h"
#include "game/scenes/title_scene.h"
#include "game/table/table_setup.h"
#include "game/ui/dialog_box.h"
#include "game/ui/game_manager_ui.h"
#include "game/ui/localization.h"
#include "game/ui/ui_button.h"
#include "support/loopback.h"

namespace bluff::testing {

class TitleTest : public AccountTest {
 protected:
  TitleTest() {
    events_.Install(engine());
    InitLocalization(std::filesystem::path(BLUFF_TEST_ASSETS) / "l10n" / "texts.csv", "en");
    engine().RegisterScene(std::string(Game::IntroScene), [] { BuildTitleScene(); });
    RegisterGameScene(engine());
    RegisterGameSceneHUD(engine());
    TableSetup::firstSceneName = std::string(Game::IntroScene);
    TableSetup::isGameScreen = false;
  }
  ~TitleTest() override {
    DestroyEngine();
    SetLanguage(LanguageCode::en);
  }

  void BackendDown() {
    BackendManager::config.address =
        "http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort());
  }
  // What the boot scene makes, then the title scene as the app's start loads it.
  void Launch() {
    if (!BackendManager::Current()) CreateSession();
    engine::GameObject::Create("GameManager_UI")->AddComponent<GameManager_UI>();
    engine().LoadSceneNow(std::string(Game::IntroScene));
    Frame();
  }
  IntroScreenUIController& title() {
    auto* controller = engine().FindObjectOfType<IntroScreenUIController>();
    EXPECT_NE(controller, nullptr);
    return *controller;
  }
  // An active object by name, or by its path under the title's canvas ("A/B/C").
  static engine::GameObject* Locate(const std::string& name) {
    if (name.find('/') == std::string::npos) return engine::GameObject::Find(name);
    engine::GameObject* canvas = engine::GameObject::Find("TitleCanvas");
    return canvas ? canvas->FindChild(name) : nullptr;
  }
  bool Shown(const std::string& name) {
    const engine::GameObject* object = Locate(name);
    return object && object->activeInHierarchy();
  }
  // Taps the named object (the first found) and lets its press and the page changes play.
  void Tap(const std::string& name, double settle = 1.2) {
    engine::GameObject* object = Locate(name);
    ASSERT_NE(object, nullptr) << name;
    auto* button = object->GetComponent<MarloUiFramework::UIButton>();
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(events_.Tap(object)) << name;
    Frame();
    Wait(button->duration + settle);
  }
  // Game time passes in frames, with real time for the backend's answers.
  void Wait(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) Frame();
  }
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
    return Pump(done, limit);
  }
  bool OnMainMenu() {
    return Game::uiScreen() == UIScreens::MainMenuScreen && !Game::tweeningUI &&
           engine().IsSceneLoaded(std::string(Game::IntroScene));
  }
  Dialog* dialog() { return DialogBox::mInst() ? DialogBox::mInst()->messageBox() : nullptr; }
  std::string DialogBody() {
    Dialog* box = dialog();
    return box && DialogBox::showingDialog() ? box->body->text : std::string();
  }

  engine::EventSystem& events() { return events_; }

 private:
  engine::EventSystem events_;
};

}  // namespace bluff::testing

#pragma once
// The game scene's avatar picker: one cell per avatar, the chosen one marked, the chosen avatar
// and the typed name; its confirm hands both to the scene (which stores "PhotoID" and "Name").
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"

namespace bluff {

class ProfileHandler;

// One avatar cell; a tap chooses it.
class ProfilePicture : public engine::Behaviour {
 public:
  engine::Image* mProfileBorder = nullptr;
  engine::Image* mProfileImage = nullptr;
  int mProfileIndex = 0;
  engine::GameObject* mSelectionIndicator = nullptr;
  engine::WeakRef<ProfileHandler> mProfileHandler;

  void OnSelectedProfile();
};

class ProfileHandler : public engine::Behaviour {
 public:
  static constexpr const char* kPhotoIDKey = "PhotoID";
  static constexpr const char* kNameKey = "Name";
  static constexpr const char* kEmptyName = "Guest";

  std::vector<std::string> mProfileSprites;  // the avatar list, by index
  std::vector<ProfilePicture*> mProfilePictures;
  engine::Image* mSelectedProfile = nullptr;
  engine::InputField* mName = nullptr;
  int mIndex = 0;
  // The scene's SetProfileDetails(index, name) and OnProfileSet.
  std::function<void(int, const std::string&)> setProfileDetails;
  std::function<void()> onProfileSet;

  void SetProfilePicture(int index);
  void OnSetProfile();

 protected:
  void OnEnable() override;

 private:
  std::string Sprite(int index) const;
};

}  // namespace bluff

#pragma once
// A vector-animation clip (Lottie JSON by resource path, e.g. "Animations/win") played by named
// sequences. A sequence is one of the clip's markers ("markers": [{"tm", "cm", "dr"}]: start
// frame, name, length in frames); the empty name plays the whole clip. The component only keeps
// time: it advances currentFrame by deltaTime at the clip's frame rate, so it runs the same with
// or without a window; the platform's renderer draws the current frame.
//
// Clips are read through the thread's VectorClipLibrary (the platform or a simulator makes one
// current); with none, or an unreadable clip, Play refuses with a logged warning.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/services/thread_current.h"
#include "engine/ui/graphic.h"

namespace engine {

struct VectorMarker {
  std::string name;
  float start = 0;     // frame
  float duration = 0;  // frames
};

// What the player needs to know of a clip: its timing, its size and its sequences.
struct VectorClipInfo {
  float frameRate = 30;
  float inFrame = 0;   // first frame
  float outFrame = 0;  // one past the last frame
  int width = 0;
  int height = 0;
  std::vector<VectorMarker> markers;

  const VectorMarker* FindMarker(std::string_view name) const;
};

// Reads the timing, size and markers of a Lottie document; nothing (and `error` says why) when
// the text is not JSON or lacks a positive frame rate and a non-empty frame range.
std::optional<VectorClipInfo> ParseVectorClip(std::string_view json, std::string* error = nullptr);

// Parsed clips by resource path, read once through a loader of the clip's text.
class VectorClipLibrary {
 public:
  using Loader = std::function<std::optional<std::string>(const std::string& path)>;
  explicit VectorClipLibrary(Loader loader) : loader_(std::move(loader)) {}

  // The clip, or null when it cannot be read or parsed (logged once per path).
  const VectorClipInfo* Find(const std::string& path);

  static VectorClipLibrary* Current() { return ThreadCurrent<VectorClipLibrary>::Get(); }
  static void SetCurrent(VectorClipLibrary* library) {
    ThreadCurrent<VectorClipLibrary>::Set(library);
  }

 private:
  Loader loader_;
  std::map<std::string, std::optional<VectorClipInfo>, std::less<>> clips_;
};

using ScopedVectorClipLibrary = ScopedCurrent<VectorClipLibrary>;

// A Graphic so that it is drawn in hierarchy order with the rest of the UI; it takes no pointers
// unless raycastTarget is set.
class VectorAnimation : public Graphic {
 public:
  VectorAnimation() { raycastTarget = false; }

  std::string clip;
  float speed = 1;  // multiplies the clip's frame rate
  // Fires when a sequence played without loop reaches its end (not on Stop).
  Event<void()> onStopped;

  // Starts `sequence` (a marker name; empty: the whole clip) from its first frame. False, with a
  // warning, when the clip cannot be read or has no such marker; the animation is then unchanged.
  bool Play(const std::string& sequence, bool loop);
  // Halts on the current frame.
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  bool isLooping() const { return loop_; }
  float currentFrame() const { return frame_; }
  const std::string& sequence() const { return sequence_; }
  // The clip as last read, or null before any successful Play.
  const VectorClipInfo* clipInfo() const { return info_ ? &*info_ : nullptr; }

 protected:
  void Update() override;

 private:
  std::optional<VectorClipInfo> info_;  // a copy: the library may go before the component
  std::string sequence_;
  float start_ = 0, end_ = 0;  // frames, end exclusive
  float frame_ = 0;
  bool playing_ = false;
  bool loop_ = false;
};

}  // namespace engine

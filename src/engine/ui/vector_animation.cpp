/*
 * Parses the timing and markers of a Lottie clip, caches the outcome by path and moves a playhead
 * over a frame range. Play finds the clip in the thread's current library, copies its info into
 * the component and sets the range. Update then advances the frame until the range ends, where it
 * wraps or stops; it does nothing until a Play has succeeded.
 */
#include "engine/ui/vector_animation.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/engine.h"

namespace engine {

namespace {

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// A clip without markers is valid, but one malformed marker rejects the whole clip.
bool ReadMarkers(const nlohmann::json& doc, VectorClipInfo& info, std::string* error) {
  auto it = doc.find("markers");
  if (it == doc.end()) return true;
  if (!it->is_array()) return Fail(error, "\"markers\" is not an array");
  for (const auto& m : *it) {
    if (!m.is_object() || !m.contains("cm") || !m["cm"].is_string() || !m.contains("tm") ||
        !m["tm"].is_number())
      return Fail(error, "a marker lacks its name (cm) or start frame (tm)");
    VectorMarker marker;
    marker.name = m["cm"].get<std::string>();
    marker.start = m["tm"].get<float>();
    marker.duration = m.contains("dr") && m["dr"].is_number() ? m["dr"].get<float>() : 0.f;
    if (marker.duration < 0)
      return Fail(error, "marker '" + marker.name + "' has a negative length");
    info.markers.push_back(std::move(marker));
  }
  return true;
}

}  // namespace

const VectorMarker* VectorClipInfo::FindMarker(std::string_view name) const {
  for (const auto& m : markers)
    if (m.name == name) return &m;
  return nullptr;
}

std::optional<VectorClipInfo> ParseVectorClip(std::string_view json, std::string* error) {
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    Fail(error, "not a JSON object");
    return std::nullopt;
  }
  auto number = [&doc](const char* key) -> std::optional<float> {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number()) return std::nullopt;
    return it->get<float>();
  };
  const auto fr = number("fr"), ip = number("ip"), op = number("op");
  if (!fr || !ip || !op) {
    Fail(error, "missing frame rate (fr) or frame range (ip, op)");
    return std::nullopt;
  }
  // A range longer than zero also keeps the fmod divisor in Update from being zero when the whole
  // clip loops.
  if (!(*fr > 0) || !(*op > *ip)) {
    Fail(error, "frame rate must be positive and op greater than ip");
    return std::nullopt;
  }
  VectorClipInfo info;
  info.frameRate = *fr;
  info.inFrame = *ip;
  info.outFrame = *op;
  info.width = static_cast<int>(number("w").value_or(0));
  info.height = static_cast<int>(number("h").value_or(0));
  if (!ReadMarkers(doc, info, error)) return std::nullopt;
  return info;
}

// A failed read is stored too, as an empty optional, so the loader is not asked again for that
// path. A returned pointer survives later lookups, because std::map does not move its nodes.
const VectorClipInfo* VectorClipLibrary::Find(const std::string& path) {
  auto it = clips_.find(path);
  if (it == clips_.end()) {
    std::optional<VectorClipInfo> info;
    if (auto text = loader_ ? loader_(path) : std::nullopt) {
      std::string error;
      info = ParseVectorClip(*text, &error);
      if (!info) spdlog::warn("vector clip '{}': {}", path, error);
    } else {
      spdlog::warn("vector clip '{}' not found", path);
    }
    it = clips_.emplace(path, std::move(info)).first;
  }
  return it->second ? &*it->second : nullptr;
}

bool VectorAnimation::Play(const std::string& sequence, bool loop) {
  VectorClipLibrary* library = VectorClipLibrary::Current();
  const VectorClipInfo* info = library ? library->Find(clip) : nullptr;
  if (!info) {
    spdlog::warn("vector animation: clip '{}' is not available", clip);
    return false;
  }
  float start = info->inFrame, end = info->outFrame;
  if (!sequence.empty()) {
    const VectorMarker* marker = info->FindMarker(sequence);
    if (!marker) {
      spdlog::warn("vector animation: clip '{}' has no sequence '{}'", clip, sequence);
      return false;
    }
    start = marker->start;
    // A marker shorter than one frame is stretched to one, so a loop over it has a length to wrap
    // by: start 10 with duration 0 ends at 11.
    end = marker->start + std::max(marker->duration, 1.f);
  }
  // No member is written before this point, so a refused Play leaves a running sequence as it was.
  info_ = *info;
  sequence_ = sequence;
  start_ = start;
  end_ = end;
  frame_ = start;
  loop_ = loop;
  playing_ = true;
  return true;
}

void VectorAnimation::Update() {
  if (!playing_ || !info_) return;
  frame_ += engine().deltaTime() * info_->frameRate * speed;
  if (frame_ < end_) return;
  const float length = end_ - start_;
  if (loop_) {
    // The overshoot is kept so that the loop does not drift: with a range of 10 to 20, frame 23
    // becomes 10 + fmod(13, 10) = 13.
    frame_ = start_ + std::fmod(frame_ - start_, length);
    return;
  }
  // Hold the last frame of the sequence, not the first of whatever follows it.
  frame_ = std::max(start_, end_ - 1);
  // Cleared before the event, so that a listener can call Play from onStopped and the new sequence
  // keeps running.
  playing_ = false;
  onStopped.Invoke();
}

}  // namespace engine

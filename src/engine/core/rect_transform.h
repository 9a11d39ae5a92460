#pragma once
#include <cstdint>
// Position, size and pivot of an object on the UI canvas, relative to its parent's rectangle.
#include "engine/math.h"

namespace engine {

class GameObject;

class RectTransform {
 public:
  explicit RectTransform(GameObject* owner) : owner_(owner) {}

  // Offset of the pivot from the anchor point (when both anchors meet), z ignored by layout.
  Vec3 localPosition{0, 0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec3 localScale{1, 1, 1};
  float localRotationZ = 0;  // degrees, counter-clockwise

  Vec2 anchoredPosition() const { return localPosition.xy(); }
  void SetAnchoredPosition(Vec2 p) { localPosition = {p.x, p.y, localPosition.z}; }
  // Anchors and pivot at the same normalised point of the parent, e.g. {0.5, 0} = bottom centre.
  void SetAnchors(Vec2 anchor_and_pivot) { anchorMin = anchorMax = pivot = anchor_and_pivot; }
  // Fill the parent's rectangle (with optional insets).
  void Stretch(float inset = 0) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-2 * inset, -2 * inset};
    localPosition = {0, 0, localPosition.z};
  }

  // Rectangle in the parent's unscaled space.
  Rect LocalRect(Rect parent) const;
  // Rectangle on the canvas, with the scales of this object and its ancestors applied.
  Rect WorldRect() const;
  // The unscaled size this rectangle ends up with.
  Vec2 Size() const;
  // World position of the pivot on the canvas.
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 p);
  Vec2 LossyScale() const;
  float WorldRotationZ() const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  GameObject* gameObject() const { return owner_; }

  // While one lives, placements are worked out once per transform and kept: for walks over the
  // tree that only read them (drawing, ray-casting), which would otherwise climb to the root
  // from every node. Nothing may move, resize or re-parent a transform while one lives.
  class ReadOnlyWalk {
   public:
    ReadOnlyWalk();
    ~ReadOnlyWalk();
    ReadOnlyWalk(const ReadOnlyWalk&) = delete;
    ReadOnlyWalk& operator=(const ReadOnlyWalk&) = delete;

   private:
    uint64_t outer_;
  };

 private:
  friend struct PlacementCache;
  GameObject* owner_;
  mutable uint64_t cachedWalk_ = 0;
  mutable float cached_[8] = {};
};

}  // namespace engine

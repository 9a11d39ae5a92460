/*
 * Holds weak references to four objects and shows or hides them together, skipping empty slots and
 * objects already destroyed.
 */
#include "game/table/highlights.h"

namespace bluff {

Highlights::Highlights(const std::array<engine::GameObject*, 4>& highlights) {
  for (size_t i = 0; i < highlights.size(); ++i) mHighlights[i] = highlights[i];
}

void Highlights::ShowHighlights(bool shown) {
  for (const auto& highlight : mHighlights)
    if (engine::GameObject* object = highlight.get()) object->SetActive(shown);
}

}  // namespace bluff

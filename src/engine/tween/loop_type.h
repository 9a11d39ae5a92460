#pragma once

namespace engine {

enum class LoopType {
  Restart,      // each loop jumps back to the start value
  Yoyo,         // loops alternate forwards and backwards
  Incremental,  // each loop starts where the last one ended (adds end - start every loop)
};

}  // namespace engine

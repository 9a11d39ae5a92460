#pragma once
// Behaviours in registration order with removal in O(1): a removed entry's slot turns null, and
// loops over the list skip it, until Compact closes the gaps. Each behaviour remembers its slot
// in every list it can be on (its `role` there).
#include <cstddef>
#include <vector>

namespace engine {

class Behaviour;

class BehaviourList {
 public:
  explicit BehaviourList(size_t role) : role_(role) {}
  // Adds in registration order (by the behaviour's serial); cheap when it comes last.
  void Add(Behaviour* b);
  void Remove(Behaviour* b);
  // Closes the gaps once they outnumber the entries; never while a loop runs over the list.
  void Compact();

  size_t slots() const { return items_.size(); }
  Behaviour* at(size_t slot) const { return items_[slot]; }
  size_t size() const { return items_.size() - removed_; }
  const std::vector<Behaviour*>& items() const { return items_; }

 private:
  size_t role_;
  std::vector<Behaviour*> items_;
  std::vector<unsigned long long> serials_;  // of items_, kept for removed slots too
  size_t removed_ = 0;
};

}  // namespace engine

// The first byte picks the seat count (2 to 4), the rest is a snapshot text. Any text is either
// refused with a reason, or read into a snapshot that writes out to a text read back the same; its
// table, when it carries one, is sound, and so is the table its fields rebuild on a dealt table,
// or that rebuild is one Validate refuses (never a crash).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/table/snapshot_text.h"

namespace {

using namespace bluff;

rules::TableState Dealt(int seats) {
  rules::TableState t(seats);
  rules::CardList pack;
  for (int uid = 0; uid < rules::kPackSize; ++uid) pack.push_back(static_cast<rules::CardId>(uid));
  t.Apply(rules::Move::Deal(pack));
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int seats = 2 + data[0] % 3;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  const std::optional<Snapshot> snapshot = ParseSnapshot(text, seats, &error);
  if (!snapshot) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (snapshot->table && snapshot->table->Validate() != nullptr) std::abort();
  const std::string again = FormatSnapshot(*snapshot);
  const std::optional<Snapshot> back = ParseSnapshot(again, seats, &error);
  if (!back || !(*back == *snapshot)) std::abort();
  const rules::TableState rebuilt = TableFromFields(*snapshot, Dealt(seats));
  (void)rebuilt.Validate();
  if (rebuilt.seats != seats) std::abort();
  return 0;
}

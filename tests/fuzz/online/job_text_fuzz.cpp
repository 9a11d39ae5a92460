// libFuzzer target for what peers send as text: job texts, card lists and the shared pack's two
// texts. Whatever reads must write back to the same text, and nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/online/job_text.h"
#include "game/table/deck_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace bluff;
  if (const auto job = online::ParseJob(text)) {
    if (job->kind == online::JobKind::OnBluffCards &&
        online::BluffCardsJob(job->cardText, job->flag, job->seat) != text)
      std::abort();
    if (job->kind == online::JobKind::Pass && text != online::PassJob()) std::abort();
  }
  std::vector<int> uids;
  if (online::ParseCardList(text, uids, nullptr) && online::FormatCardList(uids) != text)
    std::abort();
  // The pack's two texts, split at the first newline.
  const size_t cut = text.find('\n');
  if (cut != std::string_view::npos) {
    if (const auto order = ParseDeck(text.substr(0, cut), text.substr(cut + 1))) {
      const DeckTexts back = FormatDeck(*order);
      if (back.names != text.substr(0, cut) || back.uids != text.substr(cut + 1)) std::abort();
    }
  }
  return 0;
}

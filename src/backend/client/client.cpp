/*
 * Numbers each request, keeps its handler in a map under that number, and gives the request to the
 * worker thread. Finished responses come back through the shared completions object. Service()
 * takes them all in one swap, so the lock is not held while handlers run, and matches each to its
 * handler by number.
 */
#include "backend/client/client.h"

#include <stdexcept>

#include "backend/client/request_worker.h"

namespace backend {
namespace {

BaseUrl CheckedBaseUrl(const std::string& text) {
  auto base = ParseBaseUrl(text);
  if (!base) throw std::invalid_argument("'" + text + "' is not an http:// or https:// address");
  return *base;
}

}  // namespace

Client::Client(ClientSettings settings)
    : settings_(std::move(settings)), completions_(std::make_shared<Completions>()) {
  worker_ = std::make_unique<RequestWorker>(CheckedBaseUrl(settings_.base_url), settings_.transport,
                                            completions_);
}

Client::~Client() = default;

bool Client::online() const {
  return !settings_.force_offline && (!settings_.reachable || settings_.reachable());
}

bool Client::Send(Request request, Handler handler) {
  if (!online()) return false;
  const std::uint64_t id = next_id_++;
  if (!worker_->Enqueue(id, std::move(request))) return false;
  handlers_.emplace(id, std::move(handler));
  return true;
}

void Client::Service() {
  // A handler may make new calls; their answers come in a later Service(). It must not destroy
  // the client.
  std::deque<Completion> arrived;
  completions_->TakeAll(arrived);
  for (Completion& done : arrived) {
    auto it = handlers_.find(done.id);
    if (it == handlers_.end()) continue;
    // The handler leaves the map before it runs, since a Send() made inside it inserts into the
    // same map and may invalidate the iterator.
    Handler handler = std::move(it->second);
    handlers_.erase(it);
    if (handler) handler(done.response);
  }
}

}  // namespace backend

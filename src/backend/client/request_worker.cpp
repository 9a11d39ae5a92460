/*
 * Runs HTTP requests on one background thread. Enqueue puts jobs in a bounded queue, and Run takes
 * them oldest first, has Execute send them through a single keep-alive client and pushes each
 * Response with its job's id to the shared Completions. Failures come back as Error values inside
 * the Response. The mutex guards the queue, the stop flag and the client pointer, and is not held
 * while a request is on the wire.
 */
#include "backend/client/request_worker.h"

#include <httplib.h>

#include <algorithm>

#include "backend/api/routes.h"
#include "backend/client/error_body.h"

namespace backend {
namespace {

constexpr const char* kJson = "application/json";

// Only says whether the failure may pass; Execute asks it after checking that the request has
// attempts left, which one not marked kSafe never has.
bool WorthRetrying(const Response& response) {
  if (response.error.kind == ErrorKind::kTransport) return true;
  // Too many requests, or the server (or a proxy before it) could not serve just now.
  return response.status == 429 || response.status == 500 || response.status == 502 ||
         response.status == 503 || response.status == 504;
}

Error HttpError(int status, const std::string& body) {
  Error error;
  error.kind = ErrorKind::kHttp;
  error.status = status;
  ReadErrorBody(body, error);
  // Fallback for a body from which ReadErrorBody took no message.
  if (error.message.empty()) error.message = "the backend answered HTTP " + std::to_string(status);
  return error;
}

Error TransportError(const std::string& reason) {
  Error error;
  error.kind = ErrorKind::kTransport;
  error.code = reason;
  error.message = "the backend cannot be reached (" + reason + ")";
  return error;
}

}  // namespace

std::optional<BaseUrl> ParseBaseUrl(const std::string& text) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (!text.starts_with(scheme) || text.size() == scheme.size()) continue;
    const auto slash = text.find('/', scheme.size());
    BaseUrl base;
    base.origin = text.substr(0, slash);
    if (slash != std::string::npos) base.prefix = text.substr(slash);
    while (!base.prefix.empty() && base.prefix.back() == '/') base.prefix.pop_back();
    return base;
  }
  return std::nullopt;
}

RequestWorker::RequestWorker(BaseUrl base, TransportSettings settings,
                             std::shared_ptr<Completions> out)
    : base_(std::move(base)), settings_(settings), out_(std::move(out)) {
  // Started in the body, when every member Run uses is already initialised.
  thread_ = std::thread([this] { Run(); });
}

RequestWorker::~RequestWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    // Holding the mutex keeps the client alive during stop(), since Run clears this pointer under
    // the same mutex before its client is destroyed.
    if (in_flight_) in_flight_->stop();
  }
  wake_.notify_all();
  thread_.join();
}

bool RequestWorker::Enqueue(std::uint64_t id, Request request) {
  {
    std::lock_guard lock(mutex_);
    // Also refuses once stopping. The job being executed has left the queue and does not count
    // towards the limit.
    if (stopping_ || queue_.size() >= kMaxQueued) return false;
    queue_.push_back({id, std::move(request)});
  }
  wake_.notify_one();
  return true;
}

void RequestWorker::Run() {
  httplib::Client http(base_.origin);
  http.set_connection_timeout(settings_.connect_timeout);
  http.set_read_timeout(settings_.read_timeout);
  http.set_write_timeout(settings_.write_timeout);
  http.set_keep_alive(true);
  {
    std::lock_guard lock(mutex_);
    in_flight_ = &http;
  }
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Checked before the queue, so stopping wins over jobs still waiting.
      if (stopping_) break;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    Response response = Execute(http, job.request);
    out_->Push({job.id, std::move(response)});
  }
  std::lock_guard lock(mutex_);
  in_flight_ = nullptr;
}

Response RequestWorker::Execute(httplib::Client& http, const Request& request) {
  httplib::Headers headers;
  if (!request.ticket.empty())
    headers.emplace(std::string(api::kAuthorizationHeader),
                    std::string(api::kBearerPrefix) + request.ticket);
  const std::string path = base_.prefix + request.path;
  // A limit of zero or less still gives one attempt.
  const int attempts = request.retry == Retry::kSafe ? std::max(1, settings_.max_attempts) : 1;
  auto delay = settings_.retry_delay;

  Response response;
  for (response.attempts = 1;; ++response.attempts) {
    httplib::Result result = request.method == Method::kGet ? http.Get(path, headers)
                             : request.method == Method::kPost
                                 ? http.Post(path, headers, request.body, kJson)
                                 : http.Put(path, headers, request.body, kJson);
    if (result) {
      response.status = result->status;
      response.body = std::move(result->body);
      response.error = response.status >= 200 && response.status < 300
                           ? Error{}
                           : HttpError(response.status, response.body);
    } else {
      // Wipes what an earlier attempt left, so the Response describes the last attempt only.
      response.status = 0;
      response.body.clear();
      response.error = TransportError(httplib::to_string(result.error()));
    }
    if (!response.error || response.attempts >= attempts || !WorthRetrying(response)) break;
    if (!Pause(delay)) break;
    // With a retry_delay of 200 ms the waits are 200, 400, 800 ms and so on.
    delay *= 2;
  }
  return response;
}

bool RequestWorker::Pause(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // Enqueue notifies the same condition variable, but the predicate looks only at stopping_, so a
  // new job does not shorten the delay.
  return !wake_.wait_for(lock, delay, [&] { return stopping_; });
}

}  // namespace backend

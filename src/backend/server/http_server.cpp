#include "backend/server/http_server.h"

#include <httplib.h>

#include <stdexcept>

#include "backend/api/routes.h"

namespace backend::server {

namespace {

HttpRequest FromHttplib(const httplib::Request& in) {
  HttpRequest out;
  out.method = in.method;
  out.path = in.path;
  for (const auto& [name, value] : in.params) out.params.emplace(name, value);
  out.authorization = in.get_header_value(std::string(api::kAuthorizationHeader));
  out.body = in.body;
  out.remote_address = in.remote_addr;
  return out;
}

void Write(const HttpResponse& in, httplib::Response& out) {
  out.status = in.status;
  out.set_content(in.body, "application/json");
  if (in.retry_after_seconds > 0) {
    out.set_header("Retry-After", std::to_string(in.retry_after_seconds));
  }
}

}  // namespace

HttpServer::HttpServer(HttpConfig config, Router& router)
    : config_(std::move(config)), router_(router), server_(std::make_unique<httplib::Server>()) {
  const auto threads = std::max<std::size_t>(config_.threads, 1);
  // cpp-httplib owns the pool it is handed.
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_->set_payload_max_length(config_.max_body_bytes);
  server_->set_read_timeout(config_.read_timeout_seconds, 0);
  server_->set_keep_alive_timeout(config_.keep_alive_seconds);
  server_->set_keep_alive_max_count(100000);
  server_->set_tcp_nodelay(true);

  const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    Write(router_.Handle(FromHttplib(request)), response);
  };
  // Every path goes to the router, which answers unknown ones itself.
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  server_->Put(".*", handle);
  server_->Delete(".*", handle);
  server_->Patch(".*", handle);
  // What cpp-httplib refuses on its own (a body over the limit, a malformed request line)
  // still gets a JSON error.
  const httplib::Server::HandlerWithResponse on_error = [](const httplib::Request&,
                                                           httplib::Response& response) {
    if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const auto status = response.status;
    HttpResponse error;
    if (status == 413) {
      error = Router::ErrorResponse(413, api::error_code::kPayloadTooLarge,
                                    "the body is larger than the service accepts");
    } else if (status == 404) {
      error = Router::ErrorResponse(404, api::error_code::kNotFound, "no such call");
    } else if (status == 405) {
      error = Router::ErrorResponse(405, api::error_code::kMethodNotAllowed,
                                    "this method is not allowed");
    } else {
      error = Router::ErrorResponse(status, api::error_code::kInvalidRequest,
                                    "the HTTP request was not understood");
    }
    Write(error, response);
    return httplib::Server::HandlerResponse::Handled;
  };
  server_->set_error_handler(on_error);
}

HttpServer::~HttpServer() {
  Stop();
}

int HttpServer::Bind() {
  const int port = config_.port == 0
                       ? server_->bind_to_any_port(config_.address)
                       : (server_->bind_to_port(config_.address, config_.port) ? config_.port : -1);
  if (port < 0) {
    throw std::runtime_error("cannot listen on " + config_.address + ":" +
                             std::to_string(config_.port));
  }
  return port;
}

void HttpServer::Serve() {
  server_->listen_after_bind();
}

void HttpServer::Stop() {
  server_->stop();
}

}  // namespace backend::server

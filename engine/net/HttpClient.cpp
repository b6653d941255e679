/*
 * Sends HTTP requests through a replaceable backend and hands the replies to callbacks later. Send
 * files each call under a new id and starts it; replies arriving on backend threads wait in a
 * mutex-guarded inbox until DeliverResults takes them out and runs the callbacks. The table of
 * calls has no lock, so sending, cancelling and delivering must happen on one thread.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine::net {

std::string Describe(const HttpRequest& request) {
  // With neither character present this is npos, and substr keeps the whole address.
  const auto query = request.url.find_first_of("?#");
  return request.method + " " + request.url.substr(0, query);
}

HttpClient::~HttpClient() {
  // Stop the worker first: it may still be about to post a reply.
  backend_.reset();
}

HttpClient& HttpClient::Current() { return Engine::Current().Service<HttpClient>(); }

void HttpClient::SetBackend(std::unique_ptr<HttpBackend> backend) { backend_ = std::move(backend); }

uint64_t HttpClient::Send(const Object& owner, HttpRequest request, Callback callback) {
  const uint64_t id = nextId_++;
  auto call = std::make_unique<Call>();
  // The token lets DeliverResults see that the owner has died without touching the owner itself.
  call->owner = owner.lifeToken();
  call->callback = std::move(callback);
  call->what = Describe(request);
  calls_.emplace(id, std::move(call));
  // The failure goes through the inbox too, so a callback never runs inside Send.
  if (!backend_) {
    HttpResponse none;
    none.error = "no network";
    Finished(id, std::move(none));
    return id;
  }
  // Held weakly: a reply that comes after the client is gone finds no inbox and is dropped.
  std::weak_ptr<Inbox> inbox = inbox_;
  backend_->Start(id, std::move(request), [inbox](uint64_t doneId, HttpResponse response) {
    if (auto box = inbox.lock()) {
      std::lock_guard lock(box->mutex);
      box->replies.emplace_back(doneId, std::move(response));
    }
  });
  return id;
}

void HttpClient::Finished(uint64_t id, HttpResponse response) {
  std::lock_guard lock(inbox_->mutex);
  inbox_->replies.emplace_back(id, std::move(response));
}

void HttpClient::Cancel(uint64_t id) {
  if (calls_.erase(id) && backend_) backend_->Cancel(id);
}

void HttpClient::DeliverResults() {
  std::vector<std::pair<uint64_t, HttpResponse>> replies;
  {
    std::lock_guard lock(inbox_->mutex);
    // Swapping keeps the lock short and lets callbacks call Send, which may lock the inbox itself.
    replies.swap(inbox_->replies);
  }
  for (auto& [id, response] : replies) {
    auto it = calls_.find(id);
    if (it == calls_.end()) continue;  // cancelled
    std::unique_ptr<Call> call = std::move(it->second);
    // Removed before the callback runs, as that may send or cancel and so change calls_.
    calls_.erase(it);
    if (!call->owner->alive) continue;
    if (!response.transportOk()) Log::Warning("{}: {}", call->what, response.error);
    if (call->callback) call->callback(response);
  }
  // Owners that died while waiting: stop their transfers now rather than at the reply.
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->second->owner->alive) {
      ++it;
      continue;
    }
    if (backend_) backend_->Cancel(it->first);
    it = calls_.erase(it);
  }
}

}  // namespace engine::net

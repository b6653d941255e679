#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/net/Http.h"
#include "engine/net/HttpBackend.h"

namespace engine {
class Object;
struct LifeToken;
}

namespace engine::net {

// Asynchronous HTTP for components. Requests run on the backend's worker; each reply is handed
// to its callback on the main thread, in the frame's result phase, and only while the owner
// lives: a destroyed owner is never called back and its request is cancelled. Without a
// backend (headless builds) every request fails with "no network" on the next frame.
class HttpClient : public Subsystem {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  HttpClient() = default;
  ~HttpClient() override;

  static HttpClient& Current();  // the current engine's client

  void SetBackend(std::unique_ptr<HttpBackend> backend);
  bool hasBackend() const { return backend_ != nullptr; }

  uint64_t Send(const Object& owner, HttpRequest request, Callback callback);
  void Cancel(uint64_t id);
  size_t pending() const { return calls_.size(); }

  void DeliverResults() override;

 private:
  struct Call {
    std::shared_ptr<LifeToken> owner;
    Callback callback;
    std::string what;
  };
  void Finished(uint64_t id, HttpResponse response);  // any thread

  std::unique_ptr<HttpBackend> backend_;
  std::unordered_map<uint64_t, std::unique_ptr<Call>> calls_;  // main thread only
  uint64_t nextId_ = 1;

  // Shared with the backend's threads; it outlives the client's own state until the
  // backend is gone, so a late reply never touches freed memory.
  struct Inbox {
    std::mutex mutex;
    std::vector<std::pair<uint64_t, HttpResponse>> replies;
  };
  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
};

}  // namespace engine::net

#pragma once

#if QORVEX_HAS_HTTPLIB

#include <httplib.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/testing/TestWorld.h"

namespace engine::testing {

// An HTTP server on a free port of 127.0.0.1 for the tests of network clients. Handlers are
// set on `http` before Start. Hold() makes a handler keep its reply until Release() or the
// server stops, which stands for a slow service without any timed wait.
class LocalServer {
 public:
  httplib::Server http;

  ~LocalServer() { Stop(); }

  bool Start() {
    // One request per connection, so that stopping never waits for an idle keep-alive.
    http.set_keep_alive_max_count(1);
    port_ = http.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::yield();
    return true;
  }
  void Stop() {
    Release();
    if (thread_.joinable()) {
      http.stop();
      thread_.join();
    }
  }
  std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  void Hold() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return open_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    open_ = true;
    released_.notify_all();
  }

 private:
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool open_ = false;
};

// Steps frames, yielding to the worker between them, until done() or the frame budget ends.
inline bool PumpUntil(TestWorld& world, const std::function<bool()>& done, long maxFrames = 3'000'000) {
  for (long i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    world.Frame();
    std::this_thread::yield();
  }
  return done();
}

}  // namespace engine::testing

#endif

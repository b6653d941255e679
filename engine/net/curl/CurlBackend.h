#pragma once

#include <memory>

#include "engine/net/HttpBackend.h"

namespace engine::net {

// libcurl behind HttpBackend: one worker thread drives a multi handle, so requests run side
// by side and none waits for another. TLS peers and host names are always verified; only
// http and https are spoken and redirects are not followed.
class CurlBackend : public HttpBackend {
 public:
  CurlBackend();
  ~CurlBackend() override;  // cancels what is running and joins the worker
  void Start(uint64_t id, HttpRequest request, Done done) override;
  void Cancel(uint64_t id) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The backend for a real run: the HTTP client of the current engine speaks through libcurl.
void UseCurl();

}  // namespace engine::net

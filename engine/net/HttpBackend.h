#pragma once

#include <cstdint>
#include <functional>

#include "engine/net/Http.h"

namespace engine::net {

// The transport behind HttpClient. Start returns at once; the backend performs the request
// on threads of its own and calls done exactly once, from any thread, unless cancelled first.
class HttpBackend {
 public:
  using Done = std::function<void(uint64_t id, HttpResponse response)>;
  virtual ~HttpBackend() = default;
  virtual void Start(uint64_t id, HttpRequest request, Done done) = 0;
  // Best effort: a reply may still arrive; the client drops it.
  virtual void Cancel(uint64_t id) = 0;
};

}  // namespace engine::net

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine::net {

struct HttpHeader {
  std::string name;
  std::string value;
  bool secret = false;  // tickets and keys: never written to the log
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
  float timeoutSeconds = 10.f;  // whole request, connection included
};

struct HttpResponse {
  // 0 when no reply came (no network, refused, timed out, cancelled).
  int status = 0;
  std::string body;
  // Empty when a reply came; otherwise why none did.
  std::string error;
  bool timedOut = false;

  bool transportOk() const { return error.empty(); }
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// What a request looks like in a log line: method and address without its query, no headers.
std::string Describe(const HttpRequest& request);

}  // namespace engine::net

/*
 * Callers queue transfers and cancellations under a mutex and wake the worker, which swaps both
 * queues out, starts or drops requests, lets libcurl move the data and reports finished ones. The
 * running map and the easy handles belong to the worker and need no lock, and done runs on that
 * thread with the mutex free. Start has to come before Cancel for the same id, since an id that
 * matches no transfer is forgotten.
 */
#include "engine/net/curl/CurlBackend.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine::net {
namespace {

std::once_flag globalInit;

// libcurl hands over the body in pieces, so each is appended. Returning less than size * count
// would make it abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Stays at one heap address while it runs, because libcurl keeps pointers to the request body, the
// header list, the reply body and the error buffer.
struct Transfer {
  uint64_t id = 0;
  HttpRequest request;
  HttpBackend::Done done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
};

}  // namespace

struct CurlBackend::Impl {
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;
  std::unordered_set<uint64_t> cancelled;
  std::atomic<bool> stop{false};
  std::thread worker;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;  // worker only

  void Begin(std::unique_ptr<Transfer> t) {
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    const HttpRequest& r = t->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    const long timeoutMs = static_cast<long>(r.timeoutSeconds * 1000.f);
    // libcurl reads 0 as no timeout at all, so a tiny or negative value becomes 1 ms: 0.0005 s
    // truncates to 0 and is sent as 1.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method == "POST" || r.method == "PUT" || !r.body.empty()) {
      // libcurl does not copy this data; it stays valid because the Transfer owns the request. The
      // explicit size lets a body hold zero bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
    }
    for (const HttpHeader& h : r.headers) t->headers = curl_slist_append(t->headers, (h.name + ": " + h.value).c_str());
    // No "Expect: 100-continue" round trip before small bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->body);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_multi_add_handle(multi, e);
    running.emplace(e, std::move(t));
  }

  // Takes the transfer out of the map and frees its handle. Any HTTP status counts as success
  // here: a 404 arrives with CURLE_OK, so status is 404 and error stays empty.
  void End(CURL* easy, CURLcode code, bool deliver) {
    auto it = running.find(easy);
    if (it == running.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    running.erase(it);
    curl_multi_remove_handle(multi, easy);
    HttpResponse response;
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      response.status = static_cast<int>(status);
      response.body = std::move(t->body);
    } else {
      response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
      response.error = response.timedOut ? "timed out" : (t->error[0] ? t->error : curl_easy_strerror(code));
    }
    // The header list and error buffer must outlive the handle, so cleanup comes before they are
    // released.
    curl_easy_cleanup(easy);
    curl_slist_free_all(t->headers);
    if (deliver) t->done(t->id, std::move(response));
  }

  void Run() {
    while (!stop) {
      std::vector<std::unique_ptr<Transfer>> fresh;
      std::unordered_set<uint64_t> dropped;
      {
        std::lock_guard lock(mutex);
        fresh.swap(incoming);
        dropped.swap(cancelled);
      }
      for (auto& t : fresh) {
        // Cancelled before it began: the transfer is destroyed and done is not called.
        if (dropped.count(t->id)) continue;
        Begin(std::move(t));
      }
      if (!dropped.empty()) {
        // End erases from running, so the handles are gathered first to keep the loop's iterators
        // valid.
        std::vector<CURL*> ends;
        for (auto& [easy, t] : running)
          if (dropped.count(t->id)) ends.push_back(easy);
        for (CURL* easy : ends) End(easy, CURLE_ABORTED_BY_CALLBACK, false);
      }
      int still = 0;
      curl_multi_perform(multi, &still);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        // The message dies when End removes the handle; its fields are passed by value, so End
        // does not touch it.
        if (msg->msg == CURLMSG_DONE) End(msg->easy_handle, msg->data.result, true);
      }
      // Sleeps at most 100 ms. A wakeup sent before the poll starts still ends it at once, so a
      // request queued meanwhile is not delayed.
      curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    std::vector<CURL*> ends;
    for (auto& [easy, t] : running) ends.push_back(easy);
    for (CURL* easy : ends) End(easy, CURLE_ABORTED_BY_CALLBACK, false);
  }
};

CurlBackend::CurlBackend() : impl_(std::make_unique<Impl>()) {
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
  // The multi handle must exist before the thread starts, as Run uses it at once.
  impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

CurlBackend::~CurlBackend() {
  impl_->stop = true;
  curl_multi_wakeup(impl_->multi);
  // Run removes its easy handles before it returns, so the multi handle may be cleaned up only
  // after the join.
  impl_->worker.join();
  curl_multi_cleanup(impl_->multi);
}

void CurlBackend::Start(uint64_t id, HttpRequest request, Done done) {
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->request = std::move(request);
  t->done = std::move(done);
  {
    std::lock_guard lock(impl_->mutex);
    impl_->incoming.push_back(std::move(t));
  }
  curl_multi_wakeup(impl_->multi);
}

void CurlBackend::Cancel(uint64_t id) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->cancelled.insert(id);
  }
  curl_multi_wakeup(impl_->multi);
}

void UseCurl() { HttpClient::Current().SetBackend(std::make_unique<CurlBackend>()); }

}  // namespace engine::net

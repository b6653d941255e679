/*
 * Runs HttpClient against a real HTTP server on a local port and checks what the owner of a
 * request hears back. The fixture starts LocalServer with handlers that echo, fail or hold their
 * reply, then gives the client a CurlBackend. Send returns at once, PumpUntil steps frames while
 * the transfer runs, and the callback fills `reply` and `calls` during one of those frames.
 * Handlers are set before the server starts, and the backend before the first request. The last
 * test leaves the backend out.
 */
#if QORVEX_HAS_HTTPLIB

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/curl/CurlBackend.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/net/LocalServer.h"

namespace engine::net {
namespace {

using engine::testing::PumpUntil;

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The answer repeats both the body and the X-Token header, so one string comparison proves
    // that both reached the server.
    server.http.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("got " + req.body + " with " + req.get_header_value("X-Token"), "text/plain");
    });
    server.http.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("{\"error\":\"boom\"}", "application/json");
    });
    // The handler blocks on a server thread until Release, so the request stays open for as long
    // as a test needs.
    server.http.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.Hold();
      res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    client().SetBackend(std::make_unique<CurlBackend>());
  }
  // A timed-out or cancelled request can leave its handler waiting in Hold; opening the gate lets
  // that thread finish.
  void TearDown() override { server.Release(); }

  HttpClient& client() { return world.engine().Service<HttpClient>(); }

  // Sends from `owner` and records the reply.
  void Send(GameObject& owner, HttpRequest request) {
    client().Send(owner, std::move(request), [this](const HttpResponse& r) {
      ++calls;
      reply = r;
    });
  }

  engine::testing::TestWorld world;
  engine::testing::LocalServer server;
  std::optional<HttpResponse> reply;
  int calls = 0;
};

TEST_F(HttpClientTest, AReplyArrivesOnTheMainThreadDuringAFrame) {
  GameObject& owner = world.Create("Owner");
  HttpRequest request{"POST", server.url("/echo"), {{"X-Token", "abc", true}}, "hello"};
  Send(owner, request);
  EXPECT_FALSE(reply);  // never inside Send
  ASSERT_TRUE(PumpUntil(world, [&] { return reply.has_value(); }));
  EXPECT_TRUE(reply->ok());
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "got hello with abc");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(client().pending(), 0u);
}

TEST_F(HttpClientTest, AServerErrorIsAReplyWithItsStatus) {
  GameObject& owner = world.Create("Owner");
  Send(owner, {"GET", server.url("/fail")});
  ASSERT_TRUE(PumpUntil(world, [&] { return reply.has_value(); }));
  EXPECT_TRUE(reply->transportOk());
  EXPECT_FALSE(reply->ok());
  EXPECT_EQ(reply->status, 500);
  EXPECT_EQ(reply->body, "{\"error\":\"boom\"}");
}

TEST_F(HttpClientTest, ASlowServerTimesOutWhileFramesGoOn) {
  GameObject& owner = world.Create("Owner");
  HttpRequest request{"GET", server.url("/slow?key=hidden")};
  request.timeoutSeconds = 0.2f;
  Send(owner, request);
  // Read after Send, so the difference below counts the frames that ran during the 0.2 s wait.
  const int before = world.engine().time().frameCount;
  ASSERT_TRUE(PumpUntil(world, [&] { return reply.has_value(); }));
  EXPECT_GT(world.engine().time().frameCount - before, 1);  // frames ran while it waited
  EXPECT_TRUE(reply->timedOut);
  EXPECT_EQ(reply->status, 0);
  EXPECT_FALSE(reply->transportOk());
  // The log line gives the address without its query string, which keeps the key out of the log.
  EXPECT_TRUE(world.Logged("GET " + server.url("/slow") + ": timed out"));
  EXPECT_FALSE(world.Logged("hidden"));
}

TEST_F(HttpClientTest, NoServerIsAFailedRequestNotACrash) {
  GameObject& owner = world.Create("Owner");
  const std::string gone = server.url("/echo");
  // `gone` still holds the old port, so the request goes where nothing listens any more.
  server.Stop();
  Send(owner, {"POST", gone, {}, "x"});
  ASSERT_TRUE(PumpUntil(world, [&] { return reply.has_value(); }));
  EXPECT_FALSE(reply->transportOk());
  EXPECT_FALSE(reply->timedOut);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, AnOwnerDestroyedMidRequestIsNeverCalledBack) {
  GameObject& owner = world.Create("Owner");
  GameObject& other = world.Create("Other");
  Send(owner, {"GET", server.url("/slow")});
  bool otherDone = false;
  client().Send(other, {"POST", server.url("/echo"), {}, "x"}, [&](const HttpResponse&) { otherDone = true; });
  // The echo reply arrives while the slow request is still held, so both are in flight at once.
  ASSERT_TRUE(PumpUntil(world, [&] { return otherDone; }));
  Object::Destroy(&owner);
  world.Frame();  // destroyed at the end of this frame
  world.Frame();
  EXPECT_EQ(client().pending(), 0u);  // cancelled with its owner
  // Lets the held handler answer although its owner is gone; `calls` must stay at zero all the
  // same.
  server.Release();
  // A later request's reply comes after the released one would have.
  bool laterDone = false;
  client().Send(other, {"POST", server.url("/echo"), {}, "y"}, [&](const HttpResponse&) { laterDone = true; });
  ASSERT_TRUE(PumpUntil(world, [&] { return laterDone; }));
  for (int i = 0; i < 10; ++i) world.Frame();
  EXPECT_EQ(calls, 0);
}

TEST(HttpClientWithoutBackend, FailsOnTheNextFrame) {
  engine::testing::TestWorld world;
  GameObject& owner = world.Create("Owner");
  std::optional<HttpResponse> reply;
  // With no backend set, the failure still comes through the callback, one frame later, and not
  // from inside Send.
  HttpClient::Current().Send(owner, {"GET", "https://example.invalid/x"}, [&](const HttpResponse& r) { reply = r; });
  EXPECT_FALSE(reply);
  world.Frame();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->error, "no network");
}

}  // namespace
}  // namespace engine::net

#endif

// Native extensions: a context opens only for an installed extension, its calls
// answer at once, and its status events reach the listeners on a later turn, in
// the order they were raised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/native/extension_context.h"
#include "platform/runtime.h"
#include "platform/trace.h"

using platform::Value;
using platform::native::ExtensionContext;
using platform::native::ExtensionDescriptor;
using platform::native::ExtensionError;
using platform::native::ExtensionHandler;
using platform::native::ExtensionRegistry;
using platform::native::StatusEvent;

namespace {

// Answers "Echo" with its first argument and raises one event per "Raise" call.
struct EchoHandler : ExtensionHandler {
  // The count is reached through a pointer because the handler is gone by the time a test checks
  // that it was disposed.
  explicit EchoHandler(StatusEmitter emit, int* disposed) : emit_(std::move(emit)), disposed_(disposed) {}
  Value call(const std::string& name, const std::vector<Value>& args) override {
    calls.push_back(name);
    if (name == "x.Echo") return args.empty() ? Value() : args[0];
    // The text to raise is required, since at(0) throws without it; a missing second argument
    // becomes an empty level.
    if (name == "x.Raise") emit_(args.at(0).toString(), args.size() > 1 ? args[1].toString() : "");
    return Value();
  }
  void dispose() override { ++*disposed_; }
  std::vector<std::string> calls;
  StatusEmitter emit_;
  int* disposed_;
};

class ExtensionContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setTraceEcho(false);
    runtime = std::make_unique<platform::Runtime>();
    // The factory captures the fixture, so it must not stay registered after the test; TearDown
    // uninstalls it for that reason.
    ExtensionRegistry::install({"x", "1.2.3"}, [this](const std::string& type, ExtensionHandler::StatusEmitter emit) {
      contextTypes.push_back(type);
      return std::make_unique<EchoHandler>(std::move(emit), &disposed);
    });
  }
  void TearDown() override {
    ExtensionRegistry::uninstall("x");
    runtime.reset();
  }

  // Opens a context whose status events are recorded in received as "code|level". The listener
  // captures the fixture and not the context, so the returned pointer is the only one the test
  // holds.
  std::shared_ptr<ExtensionContext> open() {
    auto context = ExtensionContext::createExtensionContext("x", "default");
    context->addEventListener(StatusEvent::STATUS, [this](platform::Event& e) {
      auto* s = e.as<StatusEvent>();
      received.push_back(s->code() + "|" + s->level());
    });
    return context;
  }

  std::unique_ptr<platform::Runtime> runtime;
  std::vector<std::string> contextTypes;
  std::vector<std::string> received;
  // Handlers add to this through a pointer. The contexts are locals of the test bodies and so end
  // before the fixture does.
  int disposed = 0;
};

TEST_F(ExtensionContextTest, AnExtensionThatIsNotInstalledOpensNoContextAndHasNoDescriptor) {
  EXPECT_EQ(ExtensionContext::createExtensionContext("jp.example.None"), nullptr);
  EXPECT_FALSE(ExtensionRegistry::isInstalled("jp.example.None"));
  EXPECT_THROW(ExtensionRegistry::descriptor("jp.example.None"), ExtensionError);
  EXPECT_EQ(ExtensionRegistry::descriptor("x").versionNumber, "1.2.3");
}

TEST_F(ExtensionContextTest, CallsAnswerAtOnceWithTheirResult) {
  auto context = open();
  ASSERT_TRUE(context);
  EXPECT_EQ(contextTypes, std::vector<std::string>{"default"});
  EXPECT_EQ(context->call("x.Echo", {Value(true)}).toBool(), true);
  EXPECT_TRUE(context->call("x.Unknown").isUndefined()) << "a call the extension does not know answers nothing";
}

TEST_F(ExtensionContextTest, StatusEventsComeOnTheNextTurnInTheOrderRaised) {
  auto context = open();
  context->call("x.Raise", {Value("first"), Value("AdUnitID:a")});
  context->call("x.Raise", {Value("second")});
  EXPECT_TRUE(received.empty()) << "nothing is delivered inside the call";
  // Both events sit in the context's own queue until the runtime steps; the count falls back to 0
  // once they are delivered.
  EXPECT_EQ(context->pendingEvents(), 2u);
  runtime->step();
  EXPECT_EQ(received, (std::vector<std::string>{"first|AdUnitID:a", "second|"}));
  EXPECT_EQ(context->pendingEvents(), 0u);
}

TEST_F(ExtensionContextTest, AnEventRaisedByAListenerWaitsForTheTurnAfter) {
  auto context = open();
  // Capturing the context by reference avoids a listener that owns the context it is attached to.
  // The local must therefore outlive both steps below.
  context->addEventListener(StatusEvent::STATUS, [&](platform::Event& e) {
    if (e.as<StatusEvent>()->code() == "ping") context->call("x.Raise", {Value("pong")});
  });
  context->call("x.Raise", {Value("ping")});
  runtime->step();
  // "pong" was raised while "ping" was being delivered, so it belongs to the next step. Delivering
  // it here would let a listener that always raises again keep one turn from ending.
  EXPECT_EQ(received, std::vector<std::string>{"ping|"});
  runtime->step();
  EXPECT_EQ(received, (std::vector<std::string>{"ping|", "pong|"}));
}

TEST_F(ExtensionContextTest, DisposeReleasesTheHandlerDropsQueuedEventsAndAnswersNothingAfter) {
  auto context = open();
  context->call("x.Raise", {Value("lost")});
  context->dispose();
  EXPECT_EQ(disposed, 1);
  EXPECT_TRUE(context->isDisposed());
  // The step gives the queued event its chance to arrive; without it the empty list would prove
  // nothing.
  runtime->step();
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(context->call("x.Echo", {Value(1)}).isUndefined());
  context->dispose();
  EXPECT_EQ(disposed, 1) << "a second dispose does nothing";
}

TEST_F(ExtensionContextTest, AContextThatGoesAwayWithEventsQueuedLeavesNothingBehind) {
  auto context = open();
  context->call("x.Raise", {Value("late")});
  // Dropping the last reference has to dispose the handler just as an explicit dispose does, and
  // the step after it must cope with an event whose context is gone.
  context.reset();
  EXPECT_EQ(disposed, 1);
  runtime->step();
  EXPECT_TRUE(received.empty());
}

}  // namespace

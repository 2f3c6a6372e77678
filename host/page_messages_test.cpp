/*
 * Runs the injected script and the decoding functions in a real JavaScriptCore context whose
 * window, location and handlers are faked. A test sets up a frame, evaluates the script in it,
 * posts through the handler and then inspects what reached the global array "sent". What lands
 * there is what the host would receive, so an envelope or its absence shows whether the handler
 * was wrapped. The argument test needs no frame, as it passes its message straight to
 * commandArguments.
 */
#include "host/page_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::host {
namespace {

// A JavaScript context standing in for the page's, with a top frame whose one handler
// records what it is sent.
class PageMessages : public ::testing::Test {
 protected:
  PageMessages() : context_(jsc_context_new()) {}
  ~PageMessages() override { g_object_unref(context_); }

  // Gives the caller a new reference to the value of the last expression, which is why the tests
  // hold it in g_autoptr. The length -1 means the code is NUL-terminated.
  JSCValue* evaluate(const std::string& code) { return jsc_context_evaluate(context_, code.c_str(), -1); }

  // Replaces the handlers and empties "sent", so one context can serve several frames in turn. For
  // an inner frame, window.top is a fresh object, which makes the script's comparison with window
  // fail.
  void makeFrame(const char* protocol, bool top) {
    g_autoptr(JSCValue) ignored = evaluate(std::string(R"(
      globalThis.window = globalThis;
      window.top = )") + (top ? "window" : "({})") + R"(;
      globalThis.location = { protocol: ')" + protocol + R"(' };
      globalThis.sent = [];
      window.webkit = { messageHandlers: {
        quorvel: { postMessage(m) { sent.push(m); return Promise.resolve(null); } },
      } };)");
  }

  // Owned by the fixture; the values a test holds in g_autoptr are released at the end of the test
  // body, before the destructor drops this reference.
  JSCContext* context_;
};

TEST_F(PageMessages, TheTopFramesMessagesArriveInAnEnvelopeOnlyItsKeyOpens) {
  makeFrame("quorvel:", true);
  const std::string key = newChannelKey();
  EXPECT_EQ(key.size(), 32u);
  EXPECT_NE(key, newChannelKey());
  // The fake frame has no quorvelPlatform handler, so this also covers a name the script has to
  // skip.
  g_autoptr(JSCValue) run = evaluate(topFrameScript(key, {"quorvel", "quorvelPlatform"}));
  g_autoptr(JSCValue) call =
      evaluate("window.webkit.messageHandlers.quorvel.postMessage({ command: 'backups_folder', args: {} }); sent[0]");
  ASSERT_TRUE(jsc_value_is_object(call));

  g_autoptr(JSCValue) message = openEnvelope(call, key);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(valueJson(message), nlohmann::json({{"command", "backups_folder"}, {"args", nlohmann::json::object()}}));
  EXPECT_EQ(openEnvelope(call, newChannelKey()), nullptr);

  // What a frame that is not the page would post: its own handler, no envelope.
  for (const char* foreign : {"({ command: 'backups_folder', args: {} })", "({ key: 1, message: {} })", "'texto'",
                              "null"}) {
    g_autoptr(JSCValue) bare = evaluate(foreign);
    EXPECT_EQ(openEnvelope(bare, key), nullptr) << foreign;
  }
}

TEST_F(PageMessages, OtherFramesAndSchemesKeepTheBareHandlers) {
  // The script wants both the top frame and the quorvel: scheme; these cases break one condition
  // at a time.
  for (const auto& [protocol, top] : {std::pair{"data:", true}, std::pair{"quorvel:", false}, std::pair{"https:", true}}) {
    makeFrame(protocol, top);
    g_autoptr(JSCValue) run = evaluate(topFrameScript(newChannelKey(), {"quorvel"}));
    g_autoptr(JSCValue) call = evaluate("window.webkit.messageHandlers.quorvel.postMessage({ command: 'x' }); sent[0]");
    // The message arrives without an envelope, which shows that the script left the handler alone.
    EXPECT_EQ(valueJson(call), nlohmann::json({{"command", "x"}})) << protocol << (top ? " top" : " inner");
  }
}

TEST_F(PageMessages, StringArgumentsArriveExactlyOrAreNamedAsInexact) {
  const struct {
    const char* label;
    const char* content;  // a JavaScript expression
    std::optional<std::string> inexact;
    std::string bytes;  // what arrives when it is exact
  } cases[] = {
      {"accents and an emoji", R"('Escola Primária 😀')", std::nullopt, "Escola Prim\xC3\xA1ria \xF0\x9F\x98\x80"},
      {"a NUL, kept for the dispatcher to refuse", R"('a\u0000b')", std::nullopt, std::string("a\0b", 3)},
      {"a lone high surrogate", R"('a\uD800b')", "content", ""},
      {"a lone low surrogate", R"('a\uDC00b')", "content", ""},
      {"a pair in the wrong order", R"('\uDE00\uD83D')", "content", ""},
      {"a high surrogate at the very end", R"('{"a":1}\uD83D')", "content", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    g_autoptr(JSCValue) message = evaluate(std::string("({ command: 'save_document', args: { path: '/h/e.horario', "
                                                       "content: ") + c.content + ", extra: 3 } })");
    const CommandArguments arguments = commandArguments(message);
    EXPECT_EQ(arguments.inexact, c.inexact);
    EXPECT_EQ(arguments.record["path"], "/h/e.horario");
    EXPECT_EQ(arguments.record["extra"], 3);
    // Nothing is asserted about the bytes of an inexact string; the arguments around it must
    // arrive intact either way.
    if (!c.inexact) EXPECT_EQ(arguments.record["content"], c.bytes);
  }
}

}  // namespace
}  // namespace quorvel::host

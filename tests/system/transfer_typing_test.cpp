// A save received from a typed key and id, end to end: the whole game started as the
// program starts it, the maker's endpoints on the loopback server, and a script that
// taps the receive panel's fields and types into them as a player would.
#ifdef PIPO_HAVE_HTTPLIB
#include <sstream>

#include "platform/net/server_setting.h"
#include "platform/text/text_field.h"
#include "script/GameScriptHooks.h"
#include "script/script_runner.h"
#include "script/trace_recorder.h"
#include "support/fake_server.h"
#include "support/whole_game_test.h"
#include "system/transfer_fake_maker.h"

namespace {

class TransferTyping : public testsupport::WholeGameTest {
 protected:
  TransferTyping() : WholeGameTest("typing") {}
  void SetUp() override {
    platform::net::setServerSetting(server.setting());
    WholeGameTest::SetUp();
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& line : lines) std::cerr << "  log: " << line << "\n";
    WholeGameTest::TearDown();
    platform::net::HttpClient::shared().abortAll();
    platform::net::setServerSetting("");
  }

  int runScript(const std::string& text) {
    std::vector<script::ScriptLine> parsed;
    std::string error;
    if (!script::ScriptRunner::parse(text, parsed, error)) {
      ADD_FAILURE() << error;
      return 2;
    }
    std::ostringstream out;
    script::ScriptRunner runner(*runtime, hooks, log, nullptr, out);
    int status = runner.run(parsed);
    if (status != 0) ADD_FAILURE() << out.str();
    return status;
  }
  DataIkouPop& pop() { return *DataIkouPop::getInstance(); }
  bool visible(const std::string& path) {
    auto p = pop().part(path);
    return p && p->visible;
  }
  // While the popup covers the scene, script paths start at its layout.
  std::string tap(const std::string& path) { return "tap " + path + "\n"; }

  nettest::FakeServer server;
  transfertest::FakeMaker maker{server};
  GameScriptHooks hooks;
  script::TraceRecorder log;
};

TEST_F(TransferTyping, ASaveIsReceivedFromATypedKeyAndIdAfterTheWrongOnesMeetTheirNotices) {
  maker.put("KY000001", "Q7x4",
            transfertest::makeSaveFile(root, {{"savekey", "KY000001"}, {"player", "A"}, {"lastStageNo", "7"}}));
  ASSERT_EQ(runScript("until scene TitleScene 240\nframes 24\n"), 0);
  DataIkouPop::show();
  ASSERT_EQ(runScript(tap("top_in.torikomuBtn") + "frames 2\n"), 0);
  ASSERT_TRUE(visible("jusin_in"));
  const std::string keyField = tap("jusin_in.input_mc.savekey_txt");
  const std::string idField = tap("jusin_in.input_mc.rand_id_txt");
  const std::string receive = tap("jusin_in.jusinBtn") + "frames 2\n";

  // A key one character short and no id: only the empty id is named.
  ASSERT_EQ(runScript(keyField + "type KY00000\n" + idField + receive), 0);
  EXPECT_FALSE(visible("jusin_in.ng_mc2"));
  EXPECT_TRUE(visible("jusin_in.ng_mc3"));
  // With the id typed, the short key is.
  ASSERT_EQ(runScript(idField + "type Q7x4\n" + receive), 0);
  EXPECT_TRUE(visible("jusin_in.ng_mc2"));
  EXPECT_FALSE(visible("jusin_in.ng_mc3"));
  EXPECT_EQ(server.countOf("ikou_ver2/save_get.php"), 0u);

  // The last character mistyped, deleted and typed again; Escape leaves the field.
  ASSERT_EQ(runScript(keyField + "key backspace\ntype 01\nkey escape\n" + receive), 0);
  EXPECT_FALSE(visible("jusin_in.ng_mc2"));
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return !pop().isRequestOut(); }));
  EXPECT_TRUE(visible("jusin2_in"));
  EXPECT_TRUE(main->so->torikomiSaikidou);
  ASSERT_EQ(server.countOf("ikou_ver2/save_get.php"), 1u);
  for (const auto& r : server.received()) {
    if (r.path != "/ikou_ver2/save_get.php") continue;
    EXPECT_EQ(r.form.at("savekey"), "KY000001");
    EXPECT_EQ(r.form.at("rand_id"), "Q7x4");
  }
  for (const auto& line : lines) {
    for (const char* typed : {"KY0000", "Q7x4"}) EXPECT_EQ(line.find(typed), std::string::npos) << line;
  }

  restartGame();  // the received save is the one the game now plays
  EXPECT_EQ(main->so->data["player"], platform::Value("A"));
}

// The white boxes are larger than their text fields: a tap anywhere on a box, its
// right end too, starts the typing there; a tap just off the box ends it.
TEST_F(TransferTyping, EveryPartOfAFieldsWhiteBoxGivesItTheFocus) {
  ASSERT_EQ(runScript("until scene TitleScene 240\nframes 24\n"), 0);
  DataIkouPop::show();
  ASSERT_EQ(runScript(tap("top_in.torikomuBtn") + "frames 2\n"), 0);
  ASSERT_TRUE(visible("jusin_in"));
  auto at = [](double x, double y) { return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
  struct Box {
    const char* box;
    const char* field;
  };
  for (Box b : {Box{"jusin_in.input_mc.keyField", "jusin_in.input_mc.savekey_txt"},
                Box{"jusin_in.input_mc.idField", "jusin_in.input_mc.rand_id_txt"}}) {
    SCOPED_TRACE(b.box);
    auto field = std::dynamic_pointer_cast<platform::TextField>(pop().part(b.field));
    ASSERT_TRUE(field);
    const platform::Rect box = pop().part(b.box)->getBounds(nullptr);
    const platform::Rect text = field->getBounds(nullptr);
    ASSERT_GT(box.x + box.width, text.x + text.width + 4);  // the box reaches past the text
    const double midY = box.y + box.height / 2;
    struct Point {
      const char* where;
      double x, y;
    };
    for (Point p : {Point{"right end", box.x + box.width - 3, midY}, Point{"left edge", box.x + 2, midY},
                    Point{"top edge", text.x + 20, box.y + 2}, Point{"bottom edge", text.x + 20, box.y + box.height - 2},
                    Point{"over the text", text.x + text.width / 2, midY}}) {
      SCOPED_TRACE(p.where);
      const std::string before = field->text();
      ASSERT_EQ(runScript(at(p.x, p.y) + "type A\n"), 0);
      EXPECT_EQ(field->text(), before + "A");
    }
    ASSERT_EQ(runScript(at(box.x + box.width + 3, midY)), 0);
    EXPECT_EQ(runtime->textFocus().focused(), nullptr) << "a tap off the box still types into it";
  }
}

}  // namespace
#endif

// The transfer popup as the player meets it: its panels, the checks of what was
// typed, the requests it starts against the loopback server, and that it stays modal
// while one is out.
#ifdef PIPO_HAVE_HTTPLIB
#include <cmath>
#include "asset_dir.h"
#include <fstream>
#include <sstream>

#include "Main.h"
#include "platform/library.h"
#include "platform/mouse_event.h"
#include "platform/system_services.h"
#include "platform/text/font_engine.h"
#include "platform/text/text_field.h"
#include "pop/DataIkouPop.h"
#include "system/MyClickManager.h"
#include "transfer_fixture.h"
#include "support/unstarted_main.h"

using platform::Value;
using transfertest::TransferTest;

namespace {

// The application object without its start-up: a display root, a click manager, the store.
struct PopMain : testsupport::UnstartedMain {
  PopMain() : UnstartedMain() {
    // Code that looks up the application through _instance has to find this object, with the click
    // manager made here and the store the fixture sets afterwards.
    _instance = this;
    myClickManager = std::make_unique<MyClickManager>();
  }
  ~PopMain() override {
    // Cleared on condition that it still points here, so an object that dies late cannot wipe the
    // registration of one made after it.
    if (_instance == this) _instance = nullptr;
  }
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, with no error raised here.
std::string readArt(const std::string& file) {
  std::ifstream in(std::string(PIPO_ASSET_DIR "/art/") + file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class TransferPopup : public TransferTest {
 protected:
  void SetUp() override {
    // The base goes first: it makes the runtime and opens the store, and the lines below use both.
    TransferTest::SetUp();
    // The library is shared by the whole process, so symbols left by another test are dropped
    // before the popup's layout is loaded.
    platform::Library::global().clearSymbols();
    platform::Library::global().loadText(readArt("data_ikou_pop.json"), "data_ikou_pop.json");
    // The clipboard also outlives a single test. The paste test counts on finding it empty at its
    // first press.
    platform::headlessServices().setClipboardText("");
    main = std::make_shared<PopMain>();
    // The popup and the test body work on one and the same store, so a test can read in so->data
    // what a request left there.
    main->so = so;
    runtime->stage().addChild(main);
    // A button of the scene beneath the popup.
    sceneButton = std::make_shared<platform::Sprite>();
    sceneButton->graphics.beginFill(0x00ff00);
    // The button fills 640 by 1120, so tap("") lands on its middle at (320, 560). A touch that got
    // past the popup would raise sceneTaps.
    sceneButton->graphics.drawRect(0, 0, 640, 1120);
    sceneButton->graphics.endFill();
    main->addChild(sceneButton);
    main->myClickManager->addEventListener(sceneButton.get(), [this](platform::MouseEvent&) { ++sceneTaps; });
  }
  void TearDown() override {
    // The popup goes before the application object it was shown on. The instance is null when a
    // test has already disposed it, hence the check.
    if (auto* pop = DataIkouPop::getInstance()) pop->dispose();
    runtime->stage().removeChild(main.get());
    main.reset();
    platform::Library::global().clearSymbols();
    // The base comes last because it destroys the runtime, whose stage is still needed above to
    // take main off.
    TransferTest::TearDown();
  }

  // Needs a living instance: call show() first, and do not use this or the helpers built on it
  // after dispose(), when getInstance() gives null.
  DataIkouPop& pop() { return *DataIkouPop::getInstance(); }
  platform::DisplayObjectPtr part(const std::string& path) { return pop().part(path); }
  // The layout, as the display list holds it: the parent of its panels.
  platform::DisplayObjectContainer* layout() { return part("top_in")->parent(); }
  // Reads the object's own flag and not those of its parents, so a notice inside a hidden panel
  // can still count as visible. A path that leads to no object gives false.
  bool visible(const std::string& path) {
    auto p = part(path);
    return p && p->visible;
  }
  std::string text(const std::string& path) {
    auto field = std::dynamic_pointer_cast<platform::TextField>(part(path));
    return field ? field->text() : "<none>";
  }
  // Types into an input field as the player does: a tap on it, the old text deleted
  // with Backspace, the new text from the keyboard, Escape to leave the field.
  void type(const std::string& path, const std::string& value) {
    using IK = platform::Runtime::InputKind;
    using platform::KeyboardEvent;
    tap(path);
    // The keys posted below go to whichever field has the focus, so a tap that did not focus this
    // one has to stop the helper here.
    ASSERT_EQ(runtime->textFocus().focused(), part(path)) << path << " takes no typing";
    // Backspace deletes in front of the caret, so the caret must stand at the end for the whole
    // old text to go.
    runtime->postInput(IK::Key, 0, 0, KeyboardEvent::END);
    // Counts characters and not bytes, as one Backspace takes one character: a full-width "ＫＹ" is
    // six bytes but needs two. The count is taken once, before the loop posts anything.
    for (size_t n = platform::utf8Characters(text(path)).size(); n > 0; --n)
      runtime->postInput(IK::Key, 0, 0, KeyboardEvent::BACKSPACE);
    runtime->postText(IK::Text, value);
    runtime->postInput(IK::Key, 0, 0, KeyboardEvent::ESCAPE);
    runtime->runFrames(1);
  }
  // Lists the panels in a fixed order. Comparing the result with a single name therefore checks
  // two things at once: that this panel shows and that the other four do not.
  std::vector<std::string> visiblePanels() {
    std::vector<std::string> out;
    for (const char* p : {"top_in", "sousin_in", "sousin2_in", "jusin_in", "jusin2_in"}) {
      if (visible(p)) out.push_back(p);
    }
    return out;
  }
  // A press and a release at the middle of the object, then the frames the click
  // manager needs to call its handler.
  void tap(const std::string& path) {
    // An empty path stands for the scene button, which is not a part of the popup. The cast gives
    // both branches the same pointer type.
    auto obj = path.empty() ? std::static_pointer_cast<platform::DisplayObject>(sceneButton) : part(path);
    ASSERT_TRUE(obj) << path;
    auto r = obj->getBounds(nullptr);
    runtime->postInput(platform::Runtime::InputKind::Press, r.x + r.width / 2, r.y + r.height / 2);
    runtime->postInput(platform::Runtime::InputKind::Release, r.x + r.width / 2, r.y + r.height / 2);
    runtime->runFrames(2);
  }
  // Steps the runtime until the popup has no request out and returns whether that happened in
  // time. It also works on a closed popup, since close() keeps the instance, but not on a disposed
  // one.
  bool answeredWithin() {
    return nettest::stepUntil(*runtime, [&] { return !pop().isRequestOut(); });
  }
  // Waits for an answer of either kind. Whether the send succeeded is left to the caller, who sees
  // it by the panel that is up afterwards.
  void sendFromTop() {
    DataIkouPop::show();
    tap("top_in.okuruBtn");
    tap("sousin_in.sendBtn");
    ASSERT_TRUE(answeredWithin());
  }

  std::shared_ptr<PopMain> main;
  std::shared_ptr<platform::Sprite> sceneButton;
  int sceneTaps = 0;
};

TEST_F(TransferPopup, FirstShowOpensTheTopPanelCentredOverTheScene) {
  DataIkouPop::show();
  EXPECT_TRUE(DataIkouPop::isShown());
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"top_in"});
  EXPECT_FALSE(visible("tushinchu"));
  EXPECT_FALSE(visible("embeddedFonts"));
  // The left edge is cut to a whole number: a panel 501 wide gives 320 - 250.5 = 69.5, so x is 69.
  EXPECT_EQ(part("top_in")->x, std::trunc(640 / 2.0 - part("top_in")->width() / 2));
  // The last child is drawn on top, so the layout has to hold the highest index.
  EXPECT_EQ(main->getChildIndex(layout()), main->numChildren() - 1);
  tap("");  // the scene beneath takes no touches while the popup is up
  EXPECT_EQ(sceneTaps, 0);
  tap("top_in.closeBtn");
  EXPECT_FALSE(DataIkouPop::isShown());
  // Closing takes the layout off the display list, but the instance and its parts live on, which
  // is why part() still works here.
  EXPECT_EQ(layout()->parent(), nullptr);
  tap("");
  EXPECT_EQ(sceneTaps, 1);
}

TEST_F(TransferPopup, ShowAgainRegistersNoButtonTwice) {
  DataIkouPop::show();
  // A second record for the same button would make one tap call its handler twice, so the number
  // of records must not grow while the popup is already up.
  const size_t records = main->myClickManager->myClickArr.size();
  DataIkouPop::show();
  EXPECT_EQ(main->myClickManager->myClickArr.size(), records);
  DataIkouPop::close();
  // Closing removes the records and the next show brings them back. The tap at the end proves that
  // the new record really leads to the handler.
  EXPECT_EQ(main->myClickManager->recordOf(part("top_in.okuruBtn").get()), nullptr);
  DataIkouPop::show();
  EXPECT_NE(main->myClickManager->recordOf(part("top_in.okuruBtn").get()), nullptr);
  tap("top_in.okuruBtn");
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"sousin_in"});
}

TEST_F(TransferPopup, SendingShowsTheKeyAndIdAndTheSentPanelReturns) {
  play(so, "A");
  sendFromTop();
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"sousin2_in"});
  EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "KY000001");
  EXPECT_EQ(text("sousin2_in.send_ok_mc.rand_id_txt"), "1001");
  EXPECT_FALSE(visible("sousin2_in.ng_mc"));
  // Read from the database file and not from the map, so this also shows that the sent state was
  // flushed.
  EXPECT_EQ(savetest::rowsOf(userDb())["dataikou"].first, "1");
  // The upload carried "dataikou" 0: the other device does not think it sent a save.
  EXPECT_TRUE(logged("[DataIkouPop] データ送信します"));
  EXPECT_TRUE(logged("[DataIkouPop] send_res() @ ok_flg: 1"));
  expectNotLogged({"KY000001"});

  DataIkouPop::close();
  DataIkouPop::show();  // the end of the next scene change
  // The stored "dataikou" of 1 picks the panel on reopening, so the player gets back to the key
  // and id and not to the top panel.
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"sousin2_in"});
  EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "KY000001");
}

TEST_F(TransferPopup, RequestOutMakesThePopupDeafAndTheSceneTooUntilTheAnswer) {
  // The last field of the reply holds it back until releaseHeld(), which keeps the request out for
  // as long as the test needs.
  server.route("ikou_ver2/get_savekey.php", [](const nettest::Received&) {
    return nettest::Reply{200, "res_stat=ng", 0, true};
  });
  DataIkouPop::show();
  tap("top_in.okuruBtn");
  tap("sousin_in.sendBtn");
  ASSERT_TRUE(pop().isRequestOut());
  EXPECT_TRUE(visible("tushinchu"));
  // Three taps that would each have an effect if the popup were not deaf: closing it, sending a
  // second time and reaching the scene button.
  tap("sousin_in.closeBtn");
  tap("sousin_in.sendBtn");
  tap("");
  EXPECT_TRUE(DataIkouPop::isShown());
  EXPECT_EQ(sceneTaps, 0);
  // The request has to arrive at the server before the release, so that there is a held reply to
  // let go.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  EXPECT_EQ(server.countOf("ikou_ver2/get_savekey.php"), 1u);
  server.releaseHeld();
  ASSERT_TRUE(answeredWithin());
  EXPECT_FALSE(visible("tushinchu"));
  // A refusal leaves the player on the send panel with its notice, ready to try again.
  EXPECT_TRUE(visible("sousin_in.ng_mc"));
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"sousin_in"});
  EXPECT_TRUE(logged("send_res() @ ok_flg: 0"));
}

TEST_F(TransferPopup, CopyPutsTheStoredKeyAndIdOnTheClipboard) {
  play(so, "A");
  sendFromTop();
  // The shown text is spoiled on purpose. If copying read the field, the clipboard would hold
  // "EDITED!!" and not the key from the store.
  std::dynamic_pointer_cast<platform::TextField>(part("sousin2_in.send_ok_mc.savekey_txt"))->setText("EDITED!!");
  tap("sousin2_in.send_ok_mc.copyBtn");
  EXPECT_EQ(platform::systemServices().clipboardText(), "KY000001");
  EXPECT_TRUE(visible("sousin2_in.send_ok_mc.copyMC"));
  EXPECT_FALSE(visible("sousin2_in.send_ok_mc.copyMC2"));
  tap("sousin2_in.send_ok_mc.copyBtn2");
  EXPECT_EQ(platform::systemServices().clipboardText(), "1001");
  // With the two frames of the second tap this makes 14 frames since the notice was seen, enough
  // for it to run out.
  runtime->runFrames(12);
  EXPECT_FALSE(visible("sousin2_in.send_ok_mc.copyMC"));  // ran out and hid itself
}

TEST_F(TransferPopup, CancelThatSucceedsGoesBackToTheSendPanel) {
  play(so, "A");
  sendFromTop();
  tap("sousin2_in.canBtn");
  ASSERT_TRUE(answeredWithin());
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"sousin_in"});
  // A cancel that went through clears the sent state in the store and removes the upload on the
  // server. Both must go together, or a key would be left pointing at nothing.
  EXPECT_EQ(so->data["dataikou"].toInt(), 0);
  EXPECT_EQ(so->data["savekey"], Value(""));
  EXPECT_FALSE(maker.upload("KY000001"));
  EXPECT_TRUE(logged("データ送信キャンセル"));
  // Right after the cancel the send panel is up, but a fresh show with "dataikou" at 0 starts from
  // the top panel again.
  DataIkouPop::show();
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"top_in"});
}

TEST_F(TransferPopup, CancelThatFailsKeepsTheSentPanelWithItsNotice) {
  play(so, "A");
  sendFromTop();
  // Set after the send, so the upload went through normally and the cancel alone meets the error.
  server.route("ikou_ver2/save_can.php", [](const nettest::Received&) { return nettest::Reply{500, ""}; });
  tap("sousin2_in.canBtn");
  ASSERT_TRUE(answeredWithin());
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"sousin2_in"});
  EXPECT_TRUE(visible("sousin2_in.ng_mc"));
  // The server has not confirmed the cancel and may still hold the save, so the sent state, and
  // with it the key, has to stay.
  EXPECT_EQ(so->data["dataikou"].toInt(), 1);
}

struct EntryCase {
  const char* name;
  const char* key;
  const char* id;
  // keyNotice is expected of ng_mc2 and idNotice of ng_mc3; sent tells whether a download request
  // must go out.
  bool keyNotice, idNotice, sent;
};

class TransferPopupEntry : public TransferPopup, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(TransferPopupEntry, ChecksWhatWasTypedBeforeAnythingIsSent) {
  const EntryCase& c = GetParam();
  DataIkouPop::show();
  tap("top_in.torikomuBtn");
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"jusin_in"});
  type("jusin_in.input_mc.savekey_txt", c.key);
  type("jusin_in.input_mc.rand_id_txt", c.id);
  tap("jusin_in.jusinBtn");
  EXPECT_EQ(visible("jusin_in.ng_mc2"), c.keyNotice);
  EXPECT_EQ(visible("jusin_in.ng_mc3"), c.idNotice);
  EXPECT_EQ(pop().isRequestOut(), c.sent);
  // The result is not checked: in the cases that send nothing there is no request to wait for. No
  // save lies on the server, so the case that does send ends in a refused download, which does not
  // matter here.
  answeredWithin();
  EXPECT_EQ(server.countOf("ikou_ver2/save_get.php"), c.sent ? 1u : 0u);
  if (c.sent) {
    EXPECT_EQ(server.received().at(0).form.at("savekey"), "KY000001");  // trimmed
    EXPECT_EQ(server.received().at(0).form.at("rand_id"), "1001");
  }
}

// A key needs 8 characters and an id 4, counted after trimming. Empty fields are looked at first,
// and a wrong length gets its notice once both are filled: "KY00000" with no id raises the id
// notice alone, while "KY0" with "1" raises both. Full-width letters and digits become half-width
// and pass; kana do not get through, so eight of them still count as no valid key.
INSTANTIATE_TEST_SUITE_P(Cases, TransferPopupEntry,
                         ::testing::Values(EntryCase{"BothEmpty", "", "", true, true, false},
                                           EntryCase{"OnlySpacesInTheKey", "   ", "1001", true, false, false},
                                           EntryCase{"SevenCharactersAndNoId", "KY00000", "", false, true, false},
                                           EntryCase{"IdTooLong", "KY000001", "10011", false, true, false},
                                           EntryCase{"BothWrongLength", "KY0", "1", true, true, false},
                                           EntryCase{"SpacesAroundAreTrimmed", "  KY000001 ", " 1001", false, false, true},
                                           EntryCase{"FullWidthFromAnInputMethod", "ＫＹ０００００１", "１００１", false, false, true},
                                           EntryCase{"KanaIsNotTaken", "かなかなかなかな", "1001", true, false, false},
                                           EntryCase{"TooLongStopsAtTheLimitAndMeetsItsNotice", "KY000001KY000001", "10011001",
                                                     true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same seven-character key is checked twice in one popup. The second press must take down the
// id notice of the first as well as raise the one for the key.
TEST_F(TransferPopup, SevenCharacterKeyShowsItsNoticeOnceTheIdIsFilled) {
  DataIkouPop::show();
  tap("top_in.torikomuBtn");
  type("jusin_in.input_mc.savekey_txt", "KY00000");
  tap("jusin_in.jusinBtn");
  EXPECT_FALSE(visible("jusin_in.ng_mc2"));
  EXPECT_TRUE(visible("jusin_in.ng_mc3"));
  type("jusin_in.input_mc.rand_id_txt", "1001");
  tap("jusin_in.jusinBtn");
  EXPECT_TRUE(visible("jusin_in.ng_mc2"));
  EXPECT_FALSE(visible("jusin_in.ng_mc3"));
}

TEST_F(TransferPopup, PasteTakesTheClipboardAndAnEmptyOneChangesNothing) {
  DataIkouPop::show();
  tap("top_in.torikomuBtn");
  tap("jusin_in.input_mc.haritukeBtn");
  EXPECT_EQ(text("jusin_in.input_mc.savekey_txt"), "");
  platform::systemServices().setClipboardText("KY000001");
  tap("jusin_in.input_mc.haritukeBtn");
  EXPECT_EQ(text("jusin_in.input_mc.savekey_txt"), "KY000001");
  platform::systemServices().setClipboardText("");
  tap("jusin_in.input_mc.haritukeBtn");
  // The key pasted before must survive: an empty clipboard is ignored and does not clear the
  // field.
  EXPECT_EQ(text("jusin_in.input_mc.savekey_txt"), "KY000001");
  platform::systemServices().setClipboardText("1001");
  tap("jusin_in.input_mc.haritukeBtn2");
  EXPECT_EQ(text("jusin_in.input_mc.rand_id_txt"), "1001");
  // What typing the clipboard would have left: no line break, half-width, within the limit.
  platform::systemServices().setClipboardText(" ＫＹ０００００１\r\n");
  tap("jusin_in.input_mc.haritukeBtn");
  // The paste replaces the old key, turns the letters half-width and drops the line break, but
  // keeps the leading space. Trimming happens later, when the receive button is pressed.
  EXPECT_EQ(text("jusin_in.input_mc.savekey_txt"), " KY000001");
  platform::systemServices().setClipboardText("1001100110011001");
  tap("jusin_in.input_mc.haritukeBtn2");
  // Sixteen digits are cut to the field's limit of eight. That is still longer than a valid id, so
  // the length check can catch it.
  EXPECT_EQ(text("jusin_in.input_mc.rand_id_txt"), "10011001");
}

TEST_F(TransferPopup, ReceivedSaveKeepsTheReceivedPanelThroughEveryLaterShow) {
  play(so, "B");
  // The savekey row in the file has to match the key it is stored under, or the receive would turn
  // the file down.
  maker.put("KY000001", "1001",
            transfertest::makeSaveFile(root, {{"savekey", "KY000001"}, {"player", "A"}}));
  DataIkouPop::show();
  tap("top_in.torikomuBtn");
  platform::systemServices().setClipboardText("KY000001");
  tap("jusin_in.input_mc.haritukeBtn");
  platform::systemServices().setClipboardText("1001");
  tap("jusin_in.input_mc.haritukeBtn2");
  tap("jusin_in.jusinBtn");
  ASSERT_TRUE(answeredWithin());
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"jusin2_in"});
  EXPECT_TRUE(so->torikomiSaikidou);
  // A scene change adds the next scene; the popup comes back on top with its panel.
  main->addChild(std::make_shared<platform::Sprite>());
  DataIkouPop::show();
  // Until the restart the store no longer saves, so neither a new show nor a scene change may lead
  // back to the other panels.
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"jusin2_in"});
  EXPECT_EQ(main->getChildIndex(layout()), main->numChildren() - 1);
  expectNotLogged({"KY000001"});
}

TEST_F(TransferPopup, FailedReceiveShowsItsNoticeUntilTheNextRequestStarts) {
  play(so, "B");
  DataIkouPop::show();
  tap("top_in.torikomuBtn");
  type("jusin_in.input_mc.savekey_txt", "KY000001");
  type("jusin_in.input_mc.rand_id_txt", "1001");
  tap("jusin_in.jusinBtn");  // nothing on the server under that key
  ASSERT_TRUE(answeredWithin());
  EXPECT_TRUE(visible("jusin_in.ng_mc"));
  EXPECT_EQ(text("jusin_in.input_mc.savekey_txt"), "KY000001");
  type("jusin_in.input_mc.rand_id_txt", "10");
  tap("jusin_in.jusinBtn");
  // An id of two characters fails the check and no request starts, so the notice of the failed
  // download stays up beside the one for the id.
  EXPECT_TRUE(visible("jusin_in.ng_mc"));
  EXPECT_TRUE(visible("jusin_in.ng_mc3"));
  type("jusin_in.input_mc.rand_id_txt", "1001");
  tap("jusin_in.jusinBtn");
  // Looked at before the answer comes: the start of the request takes the notice down, not its
  // result.
  EXPECT_FALSE(visible("jusin_in.ng_mc"));
  ASSERT_TRUE(answeredWithin());
  EXPECT_FALSE(so->torikomiSaikidou);
}

// With no server-access service there is no user id to send: the contact button opens
// nothing, says why, and leaves the sent panel as it stood.
TEST_F(TransferPopup, ContactOpensNothingWithoutAServerAccessService) {
  play(so, "A");
  sendFromTop();
  // Taken before the tap and compared after it, so links opened earlier do not disturb the check.
  const size_t opened = platform::headlessServices().openedUrls().endIndex();
  const std::string key = text("sousin2_in.send_ok_mc.savekey_txt");
  tap("sousin2_in.contactButton");
  EXPECT_EQ(platform::headlessServices().openedUrls().endIndex(), opened);
  EXPECT_TRUE(logged("[SysUtil] <ERROR> openContact() @ 問い合わせを使うには ServerAccessManager が必要。"));
  EXPECT_TRUE(visible("sousin2_in"));
  EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), key);
}

// A scene change ends by closing the popup while "dataikou" is 0, also while the save
// is still on its way; the answer that comes afterwards still records what the server
// holds, and the next show has the key. A popup disposed meanwhile hears nothing.
TEST_F(TransferPopup, AnAnswerAfterTheSceneChangeClosedThePopupStillRecordsTheSentSave) {
  play(so, "A");
  // This route alone is held. The key request before it is answered as usual, so the popup is
  // closed while the save itself is on its way.
  server.route("ikou_ver2/save_json.php", [](const nettest::Received&) {
    return nettest::Reply{200, "res_stat=ok&savekey=KY000001&rand_id=1001", 0, true};
  });
  DataIkouPop::show();
  tap("top_in.okuruBtn");
  tap("sousin_in.sendBtn");
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.countOf("ikou_ver2/save_json.php") == 1; }));
  DataIkouPop::close();
  server.releaseHeld();
  ASSERT_TRUE(answeredWithin());
  // The server holds the save by now. Had the answer been lost with the closed popup, the player
  // would have no key to fetch or cancel it with.
  EXPECT_EQ(so->data["dataikou"].toInt(), 1);
  DataIkouPop::show();
  EXPECT_EQ(visiblePanels(), std::vector<std::string>{"sousin2_in"});
  EXPECT_EQ(text("sousin2_in.send_ok_mc.savekey_txt"), "KY000001");
}

TEST_F(TransferPopup, AnAnswerToADisposedPopupDoesNothing) {
  server.route("ikou_ver2/get_savekey.php", [](const nettest::Received&) {
    return nettest::Reply{200, "res_stat=ng", 0, true};
  });
  DataIkouPop::show();
  tap("top_in.okuruBtn");
  tap("sousin_in.sendBtn");
  ASSERT_TRUE(nettest::stepUntil(*runtime, [&] { return server.count() == 1; }));
  pop().dispose();
  server.releaseHeld();
  // Waits on the HTTP client, because pop() has no instance left to ask. The frames after it give
  // a late callback its chance to run.
  ASSERT_TRUE(nettest::stepUntil(*runtime, [] { return platform::net::HttpClient::shared().pendingCount() == 0; }));
  runtime->runFrames(3);
  EXPECT_EQ(DataIkouPop::getInstance(), nullptr);
  // The handler logs this line when it runs, so its absence shows that the answer did not reach
  // the disposed popup.
  EXPECT_FALSE(logged("send_res()"));
}

}  // namespace
#endif

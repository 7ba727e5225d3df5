// Every label of the art, as the game's font draws it: each caption of a placeholder
// shape and of a placeholder picture, and each text field the art places, fits inside
// its shape at a readable size and stands out from its shape; wrapped lines keep the
// line-breaking rules, and a one-character icon (an arrow, a cross) sits in the middle
// of its button. A symbol is looked at on each frame where its set of parts changes.
#include <gtest/gtest.h>
#include "asset_dir.h"

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/backend/ttf_font_engine.h"
#include "platform/bitmap.h"
#include "platform/runtime_fixture.h"
#include "platform/shape.h"
#include "platform/text/font_engine.h"
#include "platform/text/line_breaking.h"
#include "platform/text/text_field.h"
#include "script/label_audit.h"

namespace {

class ArtLabelsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    fonts_ = platform::TtfFontEngine::open("");
    // The game draws with this font wherever the machine has one; the plain engine's
    // fixed advances stand in where it has none.
    if (fonts_) platform::setFontEngine(fonts_.get());
    platform::Library::global().loadFolder(std::string(PIPO_ASSET_DIR "/art"));
  }
  void TearDown() override {
    platform::setFontEngine(nullptr);
    RuntimeTest::TearDown();
  }

  // Each symbol of the art on the stage, on every frame where its parts change.
  void forEachSymbolFrame(const std::function<void(const std::string&, platform::DisplayObject&)>& look) {
    for (const std::string& name : platform::Library::global().classNames()) {
      const platform::ClipSymbol* symbol = platform::Library::global().find(name);
      auto object = platform::Library::global().instantiate(*symbol);
      stage().addChild(object);
      std::vector<int> frames{1};
      for (int f = 2; f < static_cast<int>(symbol->childSetChanges.size()); ++f)
        if (symbol->childSetChanges[f]) frames.push_back(f);
      for (int f : frames) {
        if (auto* clip = object->asMovieClip()) clip->gotoAndStop(f);
        look(name, *object);
        ++looked_;
      }
      stage().removeChild(object.get());
    }
  }

  static void forEachObject(platform::DisplayObject& obj, const std::function<void(platform::DisplayObject&)>& visit) {
    visit(obj);
    if (auto* c = obj.asContainer())
      for (auto& child : c->children()) forEachObject(*child, visit);
  }

  static const platform::Graphics* graphicsOf(const platform::DisplayObject& obj) {
    if (auto* sprite = dynamic_cast<const platform::Sprite*>(&obj)) return &sprite->graphics;
    if (auto* shape = dynamic_cast<const platform::Shape*>(&obj)) return &shape->graphics;
    return nullptr;
  }

  static std::string report(const std::set<std::string>& faults) {
    std::string all;
    for (auto& f : faults) all += f + "\n";
    return std::to_string(faults.size()) + " labels:\n" + all;
  }

  std::unique_ptr<platform::TtfFontEngine> fonts_;
  int looked_ = 0;
};

TEST_F(ArtLabelsTest, EveryLabelFitsItsShapeReadably) {
  script::LabelAuditSettings onItsOwn;
  onItsOwn.alone = true;
  std::set<std::string> faults;
  forEachSymbolFrame([&](const std::string& name, platform::DisplayObject& object) {
    for (auto& p : script::auditLabels(object, onItsOwn)) faults.insert(name + ": \"" + p.text + "\" " + p.what);
  });
  EXPECT_GT(looked_, 1000);
  EXPECT_TRUE(faults.empty()) << report(faults);
}

TEST_F(ArtLabelsTest, NoWrappedLineStartsWithAClosingMark) {
  std::set<std::string> faults;
  int wrapped = 0;
  auto check = [&](const std::string& name, const std::string& text, const std::vector<std::string>& lines) {
    for (size_t i = 1; i < lines.size(); ++i) {
      ++wrapped;
      std::vector<std::string> chars = platform::utf8Characters(lines[i]);
      if (!chars.empty() && platform::isLineStartForbidden(chars.front()))
        faults.insert(name + ": \"" + text + "\" line " + std::to_string(i + 1) + " starts with " + chars.front());
    }
  };
  forEachSymbolFrame([&](const std::string& name, platform::DisplayObject& object) {
    forEachObject(object, [&](platform::DisplayObject& o) {
      if (auto* g = graphicsOf(o))
        for (auto& p : g->captionPlacements(platform::fontEngine())) check(name, p.text, p.lines);
      if (auto* field = dynamic_cast<platform::TextField*>(&o)) {
        std::vector<std::string> lines;
        for (int i = 0; i < field->numLines(); ++i) lines.push_back(field->lineText(i));
        check(name, field->text(), lines);
      }
    });
  });
  EXPECT_GT(wrapped, 100);  // the art wraps plenty of labels: the rule is used
  EXPECT_TRUE(faults.empty()) << report(faults);
}

// A word of a few characters broken over two lines reads as two: names, units and
// buttons keep their words whole (ポール, たまご, スイッチ, びょう).
TEST_F(ArtLabelsTest, EveryShortWordOfTheArtStaysOnOneLine) {
  std::set<std::string> faults;
  int shortWords = 0;
  auto check = [&](const std::string& name, const std::string& text, size_t lines) {
    if (platform::utf8Characters(text).size() > 4 || text.find(' ') != std::string::npos) return;
    ++shortWords;
    if (lines > 1) faults.insert(name + ": \"" + text + "\" on " + std::to_string(lines) + " lines");
  };
  forEachSymbolFrame([&](const std::string& name, platform::DisplayObject& object) {
    forEachObject(object, [&](platform::DisplayObject& o) {
      if (auto* g = graphicsOf(o))
        for (auto& p : g->captionPlacements(platform::fontEngine())) check(name, p.text, p.lines.size());
      // A placeholder picture's caption, as tall as its lines.
      if (auto* bitmap = dynamic_cast<platform::Bitmap*>(&o); bitmap && bitmap->bitmapData) {
        const platform::BitmapData& data = *bitmap->bitmapData;
        if (data.caption.empty()) return;
        platform::TextStyle style;
        style.size = data.captionSize;
        check(name, data.caption, std::lround(data.captionArea.height / platform::fontEngine().lineHeight(style)));
      }
    });
  });
  EXPECT_GT(shortWords, 300);
  EXPECT_TRUE(faults.empty()) << report(faults);
}

TEST_F(ArtLabelsTest, AnIconSitsInTheMiddleOfItsButton) {
  std::set<std::string> faults;
  int icons = 0;
  forEachSymbolFrame([&](const std::string& name, platform::DisplayObject& object) {
    forEachObject(object, [&](platform::DisplayObject& o) {
      auto* g = graphicsOf(o);
      if (!g) return;
      for (auto& p : g->captionPlacements(platform::fontEngine())) {
        if (platform::utf8Characters(p.text).size() != 1) continue;
        ++icons;
        double dx = (p.inked.x + p.inked.width / 2) - (p.area.x + p.area.width / 2);
        double dy = (p.inked.y + p.inked.height / 2) - (p.area.y + p.area.height / 2);
        if (std::fabs(dx) > 1.5 || std::fabs(dy) > 1.5)
          faults.insert(name + ": \"" + p.text + "\" sits " + std::to_string(dx) + ", " + std::to_string(dy) +
                        " off the middle");
      }
    });
  });
  EXPECT_GT(icons, 10);  // arrows, crosses, marks
  EXPECT_TRUE(faults.empty()) << report(faults);
}

}  // namespace

// Drawing one full 640 x 1120 frame of a busy scene in software.
#include <benchmark/benchmark.h>

#include "platform/backend/app_host.h"
#include "platform/backend/ttf_font_engine.h"
#include "platform/bitmap.h"
#include "platform/movie_clip.h"
#include "platform/runtime.h"
#include "platform/text/text_field.h"
#include "platform/trace.h"

namespace {

// Fills a stage with overlapping shapes, captions, bitmaps and text fields, then times rendering
// that unchanged scene into one reused surface. Building happens before the timed loop, so an
// iteration costs only the render. The font engine is set before the runtime exists and cleared
// after it is gone.
void buildBusyScene(platform::Runtime& runtime) {
  auto scene = std::make_shared<platform::MovieClip>();
  runtime.stage().addChild(scene);
  // A full-screen background, three tiles of scenery, figures, items and texts.
  scene->graphics.beginFill(0xfff4d6);
  scene->graphics.drawRect(0, 0, 640, 1120);
  for (int i = 0; i < 300; ++i) {
    auto clip = std::make_shared<platform::MovieClip>();
    // The largest added value, 299 * 97 = 29003, stays within the lower two bytes, so red keeps
    // 0x33 while green and blue vary. Every third clip is translucent.
    clip->graphics.beginFill(0x3366cc + i * 97, (i % 3) ? 1.0 : 0.6);
    clip->graphics.drawRect(0, 0, 40 + i % 80, 30 + i % 60);
    clip->graphics.drawCaption("クリップ", {4, 4, 32.0 + i % 80, 22.0 + i % 60}, 14, 0xff202020);
    clip->x = (i * 37) % 600;
    clip->y = (i * 53) % 1080;
    if (i % 25 == 0) clip->rotation = 15;
    scene->addChild(clip);
  }
  auto picture = std::make_shared<platform::BitmapData>(96, 96, true, 0xffcc8844);
  for (int i = 0; i < 20; ++i) {
    auto bmp = std::make_shared<platform::Bitmap>(picture);
    bmp->x = 20 + i * 30;
    bmp->y = 1000;
    if (i % 4 == 0) bmp->scaleX = bmp->scaleY = 1.5;
    scene->addChild(bmp);
  }
  for (int i = 0; i < 30; ++i) {
    auto tf = std::make_shared<platform::TextField>();
    tf->defaultTextFormat.size = 24;
    tf->setWidth(300);
    tf->setHeight(36);
    tf->setText("第" + std::to_string(i + 1) + "話 転校生");
    // Even fields go to x 20 and odd ones to 340. Each is 30 lower than the last, so fields in one
    // column are 60 apart and their 36 high boxes do not overlap.
    tf->x = 20 + (i % 2) * 320;
    tf->y = 40 + i * 30;
    scene->addChild(tf);
  }
}

void BM_DrawBusyFrame(benchmark::State& state) {
  platform::setTraceEcho(false);
  auto fonts = platform::TtfFontEngine::open("");
  if (fonts) platform::setFontEngine(fonts.get());
  {
    // This scope ends the runtime and its scene while the font engine is still alive and set.
    platform::Runtime runtime;
    buildBusyScene(runtime);
    platform::Surface frame;
    platform::renderStageInto(runtime, false, frame);  // text pictures are cached after the first frame
    for (auto _ : state) {
      platform::renderStageInto(runtime, false, frame);
      benchmark::DoNotOptimize(frame.pixels.data());
    }
  }
  platform::setFontEngine(nullptr);
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

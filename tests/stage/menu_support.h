// The in-game menu opened and closed in a stage test as the player does it: a tap on
// the header's menu button, and a tap on the menu's close once it stands open.
#pragma once

#include <gtest/gtest.h>

#include "game_scene/game_scene_fixture.h"
#include "pop/BaseMenuPop.h"
#include "stage/STAGE_BASE.h"

template <class Base>
class WithMenu : public Base {
 protected:
  using Base::Base;

  // Returns once the menu stands open over the paused stage.
  void openMenu() {
    pressMenuInThisGap();
    untilMenuStandsOpen();
  }
  // The menu button pressed and let go before the next frame, beside whatever else
  // waits in this gap.
  void pressMenuInThisGap() {
    platform::Rect b = this->scene().header().menuButton()->getBounds(nullptr);
    this->press(b.x + b.width / 2, b.y + b.height / 2);
    this->release(b.x + b.width / 2, b.y + b.height / 2);
  }
  void untilMenuStandsOpen() {
    BaseMenuPop* menu = nullptr;
    for (int n = 0; n < 30; ++n) {
      menu = this->scene().template firstChildOf<BaseMenuPop>();
      if (menu && menu->currentFrame() == BaseMenuPop::OPEN_END_FRAME && !menu->isPlaying()) break;
      this->frames(1);
    }
    ASSERT_TRUE(menu && menu->getIsStat() == 1) << "the menu opens";
    ASSERT_TRUE(this->scene().stage()->isPaused());
  }
  // An arrow tapped, and the menu a frame after the tap reaches the scene: the whole
  // scroll runs while the stage stands paused. Returns once the menu has gone again.
  void scrollUnderTheMenu(const char* arrowName) {
    platform::Rect b = this->scene().findByPath(arrowName)->getBounds(nullptr);
    this->press(b.x + b.width / 2, b.y + b.height / 2);
    this->frames(1);
    this->release(b.x + b.width / 2, b.y + b.height / 2);
    this->frames(1);
    pressMenuInThisGap();
    untilMenuStandsOpen();
    this->frames(30);
    ASSERT_FALSE(this->scene().tiles().isScrolling()) << "the scroll has landed under the menu";
    closeMenu();
  }
  // Returns once the menu has closed and the stage plays again.
  void closeMenu() {
    BaseMenuPop* menu = this->scene().template firstChildOf<BaseMenuPop>();
    ASSERT_NE(menu, nullptr);
    this->tapObject(*menu->findDescendant("_closeBtn"));
    for (int n = 0; n < 40 && this->scene().stage()->isPaused(); ++n) this->frames(1);
    ASSERT_FALSE(this->scene().stage()->isPaused()) << "the menu's close resumes the stage";
  }
};

// The code classes of the stage-select art: the stage frames that the pages' art
// places and the footer that the scene's art places. They must be registered before
// any of that art is made; the stage-select scene does it before it builds itself,
// and other screens that place the footer call it too.
#pragma once

namespace SelectClasses {

// Registers the classes once; later calls do nothing.
void regist();

}  // namespace SelectClasses

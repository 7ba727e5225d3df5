// The game's start-up around the platform's back ends, shared by the game program and
// the scripted-run program: checks the data files, makes and locks the storage folder,
// sets the server and the random seed, and hands over to the platform layer, which
// picks the back end and creates the application object.
#pragma once

#include <functional>

#include "platform/backend/app_host.h"
#include "platform/backend/app_options.h"

// Returns the program's exit status. driveHeadless, when given, drives a headless run
// in place of its frame count.
int runGame(const platform::AppOptions& options, std::function<int(platform::Runtime&)> driveHeadless = {});

#include "Main.h"

Main* Main::_instance = nullptr;

Main* Main::getInstance() { return _instance; }

#include "system/MyUMP.h"

MyUMP::MyUMP() : SystemBaseClass("MyUMP") {}

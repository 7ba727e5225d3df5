// Program entry: hands the command line to the platform layer, which picks the back end.
#include "platform/trace.h"

int main(int, char**) {
  platform::trace("[Program] pipo");
  return 0;
}

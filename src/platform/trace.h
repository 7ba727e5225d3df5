// The runtime's debug output: every log line of the game ends up here.
// Lines go to stderr (unless silenced) and to any attached sinks, which is how
// tests and scripts look at what the game wrote.
#pragma once

#include <functional>
#include <string>

namespace platform {

using TraceSink = std::function<void(const std::string& line)>;

// Writes one line of debug output.
void trace(const std::string& line);

// Attaches a sink that sees every later line; returns a handle for removeTraceSink.
int addTraceSink(TraceSink sink);
void removeTraceSink(int handle);

// Console echo on or off (tests and headless runs may switch it off).
void setTraceEcho(bool echo);

}  // namespace platform

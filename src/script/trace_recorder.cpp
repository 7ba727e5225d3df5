#include "script/trace_recorder.h"

#include "platform/trace.h"

namespace platform {

TraceRecorder::TraceRecorder(size_t keptLines)
    : lines_(keptLines), handle_(addTraceSink([this](const std::string& line) { lines_.push(line); })) {}

TraceRecorder::~TraceRecorder() { removeTraceSink(handle_); }

}  // namespace platform

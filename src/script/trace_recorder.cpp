/*
 * Keeps the latest trace lines by registering a sink that feeds a bounded window until
 * destruction.
 */
#include "script/trace_recorder.h"

#include "platform/trace.h"

namespace script {

// The sink captures this, so lines_ is built before handle_ registers it.
TraceRecorder::TraceRecorder(size_t keptLines)
    : lines_(keptLines), handle_(platform::addTraceSink([this](const std::string& line) { lines_.push(line); })) {}

TraceRecorder::~TraceRecorder() { platform::removeTraceSink(handle_); }

}  // namespace script

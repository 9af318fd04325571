/*
 * Keeps the installed sink in an atomic pointer, without taking ownership of it.
 */
#include "platform/wsys/input.h"

#include <atomic>

namespace vylo::wsys {

namespace {
std::atomic<InputSink*> sink{nullptr};
}

void setInputSink(InputSink* s) { sink.store(s); }
InputSink* inputSink() { return sink.load(); }

}  // namespace vylo::wsys

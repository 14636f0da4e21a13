/*
 * Passes each line to the capture list, when capture is on, and then to the sinks in the order
 * they were added. Errors are counted whether or not anything receives them.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace clover {

void Log::Write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) ++errorCount_;
    if (capture_) captured_.push_back({level, std::string(line)});
    // A sink must not add or remove sinks during its call, since this loop walks the list itself.
    for (auto& [id, sink] : sinks_) sink(level, line);
}

int Log::AddSink(Sink sink) {
    sinks_.emplace_back(nextSinkId_, std::move(sink));
    return nextSinkId_++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void Log::AddConsoleSink() {
    AddSink([](LogLevel level, std::string_view line) {
        // A string_view need not end in a null, so the length is passed explicitly.
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(line.size()), line.data());
    });
}

bool Log::HasCaptured(std::string_view text) const {
    // Matches a whole line, not part of one.
    return std::any_of(captured_.begin(), captured_.end(),
                       [&](const Line& l) { return l.text == text; });
}

}  // namespace clover

#pragma once
// The debug log: trace and error lines to any number of sinks. A trace line is formatted only when
// trace is on, so the many per-frame trace lines cost a branch when it is off.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace clover {

enum class LogLevel { Trace, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    template <class... A>
    void Trace(fmt::format_string<A...> f, A&&... args) {
        if (traceOn_) Write(LogLevel::Trace, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    void Error(fmt::format_string<A...> f, A&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(args)...));
    }
    void Write(LogLevel level, std::string_view line);

    bool TraceOn() const { return traceOn_; }
    void SetTraceOn(bool on) { traceOn_ = on; }

    // Returns an id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    // Standard error; trace lines only when trace is on. A trace line repeated while it lasts (on
    // every frame or step) shows once, then how many more times it came.
    void AddConsoleSink();

    // Keeps every line in memory (tests, the headless dump).
    void SetCapture(bool on) { capture_ = on; }
    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    bool HasCaptured(std::string_view text) const;
    int ErrorCount() const { return errorCount_; }

  private:
    bool traceOn_ = false;
    bool capture_ = false;
    int errorCount_ = 0;
    int nextSinkId_ = 1;
    std::vector<std::pair<int, Sink>> sinks_;
    std::vector<Line> captured_;
};

}  // namespace clover

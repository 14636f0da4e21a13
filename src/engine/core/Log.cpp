#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

namespace {

// Many trace lines are written on every frame or physics step while something lasts ("Start
// Weight" on each step an item lies on the scales). On the console such a line shows once; while
// it keeps coming back among the few lines written lately it is only counted, and the count is
// shown when it stops (or the log ends). Error lines always show.
class ConsoleSink {
  public:
    ~ConsoleSink() {
        for (const Recent& r : recent_) Repeated(r);
    }
    void operator()(LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
            return;
        }
        for (Recent& r : recent_)
            if (r.text == line) {
                ++r.repeats;
                r.last = ++clock_;
                return;
            }
        if (recent_.size() == kRecent) {
            auto oldest =
                std::min_element(recent_.begin(), recent_.end(),
                                 [](const Recent& a, const Recent& b) { return a.last < b.last; });
            Repeated(*oldest);
            recent_.erase(oldest);
        }
        recent_.push_back({std::string(line), 0, ++clock_});
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }

  private:
    static constexpr size_t kRecent = 16;
    struct Recent {
        std::string text;
        long repeats;
        long last;
    };
    static void Repeated(const Recent& r) {
        if (r.repeats > 0) std::fprintf(stderr, "%s (%ld more times)\n", r.text.c_str(), r.repeats);
    }
    std::vector<Recent> recent_;
    long clock_ = 0;
};

}  // namespace

void Log::AddConsoleSink() {
    auto console = std::make_shared<ConsoleSink>();
    AddSink([console](LogLevel level, std::string_view line) { (*console)(level, line); });
}

bool Log::HasCaptured(std::string_view text) const {
    // Matches a whole line, not part of one.
    return std::any_of(captured_.begin(), captured_.end(),
                       [&](const Line& l) { return l.text == text; });
}

}  // namespace clover

#pragma once
// Keeps every place as the child left it. When a place's scene has been built (before its first
// frame) its save is put back; while it is played, what differs from the scene data is collected
// on the frame at most once a second and, when it changed, written by a writer thread, so a frame
// never waits for the disk; on leaving the place and when the world ends its running actions are
// settled (PlaceSettler) and it is collected and written once more, so that leaving at any moment
// keeps what staying until things settled would have kept. A damaged save is set aside with one
// error line and the place starts fresh.
//
// Which scenes are places, and which objects keep their place, the game decides (PlaceSavePolicy
// and `isPlace`); the rest is the same for every place.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Service.h"
#include "engine/save/PlaceSave.h"
#include "engine/save/SaveStorage.h"

namespace clover {

class World;

class WorldSaver : public Service {
  public:
    // Seconds of real time between two collections while a place is played.
    static constexpr double kInterval = 1.0;

    // Where saves are written: by the writer thread, or on the frame itself where there are no
    // threads (the browser, whose storage is memory copied to lasting storage later).
    enum class Writer { Thread, Frame };

    WorldSaver(World& world, PlaceSavePolicy policy, std::function<bool(World&)> isPlace,
               Writer writer = Writer::Thread);
    ~WorldSaver() override;
    WorldSaver(const WorldSaver&) = delete;
    WorldSaver& operator=(const WorldSaver&) = delete;

    // Where saves go (nullptr: nowhere, nothing is kept).
    void SetStorage(std::unique_ptr<SaveStorage> storage);
    // Collects the place now and waits until every queued save is written. False when the last
    // save of some place could not be written (each failure is an error line).
    [[nodiscard]] bool Flush();
    // The game closes: the place is settled, collected and written, and this waits for the disk.
    // False as Flush.
    [[nodiscard]] bool Finish();
    // Forgets every place ("start afresh"); a place being played starts its save again from now.
    bool StartAfresh();

    void OnSceneLoaded() override;
    void OnSceneLeaving() override;
    void OnSceneUnloading() override;
    void OnPhase(FramePhase phase) override;

    const PlaceSave& place() const { return save_; }

  private:
    // `again`: a save of this place that could not be written goes again even unchanged (when
    // flushing and leaving; while playing only a change is written, so a full disk is one error
    // line a change, not one a second).
    void CollectAndQueue(bool again = false);
    void Queue(const std::string& place, std::string text);
    void WaitIdle();
    void ReportWriterErrors();
    void WriterLoop();
    // Writes the first pending save; `lock` holds mutex_ and is released while writing.
    void WriteNext(std::unique_lock<std::mutex>& lock);

    World& world_;
    PlaceSave save_;
    std::function<bool(World&)> isPlace_;
    Json last_;               // the place's last collected (or restored) document
    std::string lastText_;    // its text, to skip writing what did not change
    double nextCollect_ = 0;  // real time
    // The place's fingerprint at the last collect on the frame (PlaceSave::Fingerprint).
    uint64_t lastPrint_ = 0;
    bool printed_ = false;

    // Shared with the writer thread.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::shared_ptr<SaveStorage> storage_;
    std::map<std::string, std::string> pending_;  // place → newest text
    bool writing_ = false;
    bool stop_ = false;
    std::vector<std::string> errors_;
    std::set<std::string> unsaved_;  // places whose last write failed
    std::thread writer_;             // not started with Writer::Frame
};

}  // namespace clover

/*
 * Moves a place's state between the live world and a SaveStorage. On loading, the stored text is
 * parsed and applied; while playing, OnPhase collects on a throttle. CollectAndQueue drops text
 * equal to the last one and passes the rest to pending_, which WriteNext empties, on the writer
 * thread or inside Queue when there is none. mutex_ guards storage_, pending_, writing_, stop_,
 * errors_ and unsaved_; last_, lastText_ and the fingerprint are used without it and belong to the
 * frame thread. Failed writes travel back through errors_ and are logged there.
 */
#include "engine/save/WorldSaver.h"

#include <fmt/format.h>

#include "engine/core/JsonFile.h"
#include "engine/core/World.h"
#include "engine/save/PlaceSettler.h"

namespace clover {

WorldSaver::WorldSaver(World& world, PlaceSavePolicy policy, std::function<bool(World&)> isPlace,
                       Writer writer)
    : world_(world), save_(std::move(policy)), isPlace_(std::move(isPlace)) {
    if (writer == Writer::Thread) writer_ = std::thread([this] { WriterLoop(); });
}

WorldSaver::~WorldSaver() {
    // The world ends: the place being played is written before the writer stops.
    CollectAndQueue(true);
    if (!writer_.joinable()) return;
    {
        // Set under the mutex so the writer cannot check its condition, miss the change and then
        // sleep through the notify. What is still pending is written before the thread returns.
        std::unique_lock lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

void WorldSaver::SetStorage(std::unique_ptr<SaveStorage> storage) {
    // Texts queued so far go to the storage they were queued for.
    WaitIdle();
    std::lock_guard lock(mutex_);
    storage_ = std::move(storage);
}

bool WorldSaver::Flush() {
    CollectAndQueue(true);
    WaitIdle();
    ReportWriterErrors();
    std::lock_guard lock(mutex_);
    return unsaved_.empty();
}

bool WorldSaver::Finish() {
    if (save_.active()) PlaceSettler::Settle(world_);
    return Flush();
}

bool WorldSaver::StartAfresh() {
    // A write still running could put a place back after ClearAll removed it.
    WaitIdle();
    std::shared_ptr<SaveStorage> storage;
    {
        std::lock_guard lock(mutex_);
        pending_.clear();
        unsaved_.clear();
        storage = storage_;
    }
    // With no last text and no fingerprint, the next collect counts as a change and is queued.
    last_ = Json();
    lastText_.clear();
    printed_ = false;
    if (!storage) return true;
    std::string error;
    if (!storage->ClearAll(error)) {
        world_.log().Error("Could not start afresh: {}", error);
        return false;
    }
    world_.log().Trace("Every place starts afresh");
    return true;
}

void WorldSaver::OnSceneLoaded() {
    save_.Clear();
    last_ = Json();
    lastText_.clear();
    printed_ = false;
    if (!isPlace_ || !isPlace_(world_)) return;
    // The previous place's last save is on the disk before this one is read.
    WaitIdle();
    ReportWriterErrors();
    save_.Begin(world_);
    nextCollect_ = world_.time().realtimeSinceStartup() + kInterval;
    std::shared_ptr<SaveStorage> storage;
    {
        std::lock_guard lock(mutex_);
        storage = storage_;
    }
    if (!storage) return;
    const std::string& place = save_.place();
    std::string text, error;
    SaveStorage::ReadResult read = storage->Load(place, text, error);
    if (read == SaveStorage::ReadResult::Missing) return;
    Json doc;
    PlaceSave::ApplyReport report;
    if (read == SaveStorage::ReadResult::Failed) {
        report.error = error;
    } else if (text.size() > MaxJsonFileBytes(JsonFileKind::Save)) {
        report.error = fmt::format("larger than {} bytes", MaxJsonFileBytes(JsonFileKind::Save));
    } else if (!ParseJsonText(text, storage->Describe(place), doc, error)) {
        report.error = error;
    } else {
        std::string what;
        if (!GuardJson(
                [&] {
                    report = save_.Apply(world_, doc);
                    return true;
                },
                what))
            report.error = what;
    }
    if (!report.ok) {
        std::string aside;
        bool moved = storage->SetAside(place, aside);
        world_.log().Error(
            "The save of place \"{}\" ({}) is damaged and was {}: {}; the place starts fresh",
            place, storage->Describe(place), moved ? "set aside" : "left alone (" + aside + ")",
            report.error);
        return;
    }
    // The text just read becomes the one to compare with, so a collect that yields the same text
    // writes nothing.
    last_ = std::move(doc);
    lastText_ = text;
    printed_ = false;
    world_.log().Trace("Place \"{}\" restored: {} entries, {} dropped", place, report.applied,
                       report.dropped);
}

void WorldSaver::OnSceneLeaving() {
    if (!save_.active()) return;
    PlaceSettler::Settle(world_);
    CollectAndQueue(true);
}

void WorldSaver::OnSceneUnloading() {
    save_.Clear();
}

// The interval counts from the frame that looked: due at 11.0 and reached at 11.02, the next look
// is due at 12.02.
void WorldSaver::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) return;
    ReportWriterErrors();
    if (!save_.active()) return;
    double now = world_.time().realtimeSinceStartup();
    if (now < nextCollect_) return;
    nextCollect_ = now + kInterval;
    // Left alone, a place is looked at, not collected: the same look as at the last collect
    // means the same document. (Leaving and ending always collect.)
    const uint64_t print = save_.Fingerprint(world_, last_);
    if (printed_ && print == lastPrint_) return;
    CollectAndQueue();
    // Stored after the collect, because CollectAndQueue clears printed_.
    lastPrint_ = print;
    printed_ = true;
}

void WorldSaver::CollectAndQueue(bool again) {
    if (!save_.active()) return;
    printed_ = false;
    Json doc = save_.Collect(world_, last_);
    std::string text = doc.dump(1);
    bool retry = false;
    if (again) {
        std::lock_guard lock(mutex_);
        retry = unsaved_.count(save_.place()) > 0;
    }
    if (text == lastText_ && !retry) return;
    // Remembered before the size check, so a place that is too large gives one error per changed
    // text while it is played, not one every second.
    last_ = std::move(doc);
    lastText_ = text;
    // What would be refused when read back is never written (the cap on made things keeps a
    // place far below this).
    if (text.size() > MaxJsonFileBytes(JsonFileKind::Save)) {
        world_.log().Error("The save of place \"{}\" would be larger than {} bytes: not written",
                           save_.place(), MaxJsonFileBytes(JsonFileKind::Save));
        return;
    }
    Queue(save_.place(), std::move(text));
}

void WorldSaver::Queue(const std::string& place, std::string text) {
    {
        std::lock_guard lock(mutex_);
        if (!storage_) return;
        // A text still waiting for the same place is replaced, so a slow disk gets only the newest
        // one.
        pending_[place] = std::move(text);
    }
    if (writer_.joinable()) {
        wake_.notify_all();
        return;
    }
    std::unique_lock lock(mutex_);
    while (!pending_.empty()) WriteNext(lock);
}

void WorldSaver::WaitIdle() {
    std::unique_lock lock(mutex_);
    // WriteNext takes the entry out before saving, so an empty pending_ alone could mean that a
    // save is still running.
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

void WorldSaver::ReportWriterErrors() {
    std::vector<std::string> errors;
    {
        std::lock_guard lock(mutex_);
        errors.swap(errors_);
    }
    for (const std::string& e : errors) world_.log().Error("{}", e);
}

void WorldSaver::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        if (pending_.empty()) {
            if (stop_) return;
            continue;
        }
        WriteNext(lock);
    }
}

// Needs a non-empty pending_ and a storage; Queue adds nothing while storage_ is null.
void WorldSaver::WriteNext(std::unique_lock<std::mutex>& lock) {
    auto it = pending_.begin();
    std::string place = it->first, text = std::move(it->second);
    pending_.erase(it);
    // The copy keeps the storage alive while the mutex is released; unlocking lets the frame queue
    // further texts during a slow Save.
    std::shared_ptr<SaveStorage> storage = storage_;
    writing_ = true;
    lock.unlock();
    std::string error;
    bool ok = storage->Save(place, text, error);
    lock.lock();
    writing_ = false;
    // A place stays in unsaved_ from a failed write until a later one succeeds; Flush answers from
    // it and a collect with `again` retries.
    if (ok) {
        unsaved_.erase(place);
    } else {
        unsaved_.insert(place);
        errors_.push_back("Could not save place \"" + place + "\" (" + storage->Describe(place) +
                          "): " + error);
    }
    // A text queued during the save keeps the waiters asleep until it is written too.
    if (pending_.empty()) idle_.notify_all();
}

}  // namespace clover

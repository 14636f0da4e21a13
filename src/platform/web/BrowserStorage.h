#pragma once
// What the game keeps in a browser: the folder kFolder (the settings file and the places' saves,
// written by the desktop's own file code, temporary file and rename included) lives in the
// page's memory and is copied to the browser's IndexedDB. The page reads it back from there
// before the game starts (web/storage.js); Persist() copies it out after each change, one copy
// at a time (a change during a copy is followed by one more copy). Storage that is full or
// refused is one error line until it works again; the game plays on with what is in memory.

#include <string>

namespace clover {

class Log;

class BrowserStorage {
  public:
    static constexpr const char* kFolder = "/data";

    // Copies the folder to IndexedDB (soon: the copy is the browser's, and finishes later).
    static void Persist();
    // Writes the storage's error since the last call, if any, as one error line.
    static void ReportErrors(Log& log);
    // Tells the page the first picture is up (for its timings).
    static void MarkFirstPicture();
};

}  // namespace clover

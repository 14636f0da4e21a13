/*
 * Hands three requests from the game to the page's own JavaScript and brings one answer back, the
 * storage's error, as a heap string that the C++ side must free.
 */
#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace clover {

namespace {

EM_JS(void, PersistPageFiles, (), { Module['cloverStorage'].persist(); });

// The storage's newest error, or nullptr; the text is the caller's to free.
EM_JS(char*, TakePageStorageError, (), {
    var message = Module['cloverStorage'].takeError();
    if (!message) return 0;
    var size = lengthBytesUTF8(message) + 1;
    var text = _malloc(size);
    stringToUTF8(message, text, size);
    return text;
});

// The hook is optional: on a page that defines no onFirstPicture the call does nothing.
EM_JS(void, MarkPageFirstPicture, (), {
    if (Module['onFirstPicture']) Module['onFirstPicture']();
});

}  // namespace

void BrowserStorage::Persist() {
    PersistPageFiles();
}

void BrowserStorage::ReportErrors(Log& log) {
    char* error = TakePageStorageError();
    if (!error) return;
    log.Error(
        "The browser's storage cannot keep the game ({}); the game plays on, and what "
        "changes now is kept only until the page closes",
        error);
    // Must come after the log call, which reads the text; the page's _malloc and std::free share
    // one heap.
    std::free(error);
}

void BrowserStorage::MarkFirstPicture() {
    MarkPageFirstPicture();
}

}  // namespace clover

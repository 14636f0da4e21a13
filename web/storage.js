// Joined to the front of the game's script (with two helpers SDL needs, at the end). The folder /data (settings and places) lives in the
// page's memory; before the game starts it is filled from the browser's IndexedDB, and
// Module.cloverStorage.persist() copies it back after each change (BrowserStorage).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var storage = Module['cloverStorage'];
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    storage.fail('cannot use it: ' + e);
    return;
  }
  addRunDependency('clover-storage');
  try {
    FS.syncfs(true, function (err) {
      if (err) storage.fail('cannot read it: ' + (err.message || err));
      removeRunDependency('clover-storage');
    });
  } catch (e) {
    storage.fail('cannot read it: ' + e);
    removeRunDependency('clover-storage');
  }
});

Module['cloverStorage'] = {
  busy: false,
  again: false,
  failing: false,
  error: '',
  // One copy at a time; a change during a copy gets one more copy after it.
  persist: function () {
    var self = this;
    if (self.busy) { self.again = true; return; }
    self.busy = true;
    try {
      FS.syncfs(false, function (err) {
        self.busy = false;
        if (err) self.fail('cannot write it: ' + (err.message || err));
        else self.failing = false;
        if (self.again) { self.again = false; self.persist(); }
      });
    } catch (e) {
      self.busy = false;
      self.fail('cannot write it: ' + e);
    }
  },
  // A failure is reported once, until the storage works again.
  fail: function (message) {
    if (this.failing) return;
    this.failing = true;
    this.error = message;
  },
  takeError: function () {
    var message = this.error;
    this.error = '';
    return message;
  },
};

// SDL's sound calls this when it makes its AudioContext; this emscripten has no such helper. The
// context starts at once when the page has had a touch, a click or a key already, else on the
// first one.
function autoResumeAudioContext(context) {
  if (!context || context.state !== 'suspended') return;
  var resume = function () {
    if (context.state === 'suspended') context.resume();
    ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
      document.removeEventListener(type, resume, true);
    });
  };
  context.resume();
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resume, true);
  });
}

// SDL's sound calls back into the game through dynCall, which this emscripten leaves out unless
// asked for in a way its build flags cannot spell.
function dynCall(sig, ptr, args) {
  return wasmTable.get(ptr).apply(null, args || []);
}

// The page around the game: what the browser would otherwise do with a child's fingers is
// stopped, the game's messages go to the console, and the service worker keeps every file for
// playing offline. Loaded before the game's script, which reads `Module`.
'use strict';

(function () {
  var stop = function (e) { if (e.cancelable) e.preventDefault(); };
  var options = {passive: false};
  // Touches: no scrolling, no pinch zoom, no double-tap zoom, no mouse copies of the touch (the
  // game sees each touch once, from the canvas).
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    document.addEventListener(type, stop, options);
  });
  // Safari's own pinch gestures.
  ['gesturestart', 'gesturechange', 'gestureend'].forEach(function (type) {
    document.addEventListener(type, stop, options);
  });
  // A long press or a right click opens no menu; nothing is selected or dragged out.
  ['contextmenu', 'selectstart', 'dragstart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, stop, options);
  });
  // A trackpad's pinch arrives as a wheel with the control key held.
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) stop(e); }, options);
})();

var Module = {
  canvas: document.getElementById('canvas'),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
  // Set when the game's first picture is on the canvas (the page's timings read it).
  onFirstPicture: function () {
    window.cloverFirstPicture = performance.now();
  },
};

// Closing the page writes what the child made (a hidden page has already written it; this is
// for a page closed while in sight).
window.addEventListener('pagehide', function () {
  if (Module['_clover_page_closing']) Module['_clover_page_closing']();
});

if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('Clover Farm will need the network next time: ' + e);
    });
  });
}

// Runs inside the game's module before it starts (linked with --pre-js).
//  * The URL's known parameters become the game's switches (anything else in the URL is ignored):
//      ?scene=N  ?seed=N  ?ads=fill|nofill|slow|flaky  ?consent=required|not-required|stored
//      ?adseed=N  ?offline  ?autoplay[=clumsy|=taps]
//  * /prefs is the browser's persistent storage (IndexedDB): read before main() runs, written back
//    whenever the game has changed a file there (main_web.cpp notices and calls sweetSavePrefs).
//  * Sound starts at the first tap or key, as browsers require, and stops while the game is hidden.

// Without GPU help the frame rate falls with the pixel count, and past 2x a phone's screen shows no
// sharper sprites: the canvas is drawn at most at twice its CSS size. SDL reads the ratio from here.
(function () {
  var real = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
             Object.getOwnPropertyDescriptor(Object.getPrototypeOf(window), 'devicePixelRatio');
  var read = real && real.get ? real.get.bind(window) : function () { return 1; };
  try {
    Object.defineProperty(window, 'devicePixelRatio', {configurable: true, get: function () { return Math.min(2, read() || 1); }});
  } catch (e) { /* a browser that will not let it be redefined draws at its own ratio */ }
})();

(function () {
  var params = new URLSearchParams(window.location.search);
  var args = [];
  var valued = {scene: '--start-scene', seed: '--seed', ads: '--ads', consent: '--consent', adseed: '--ad-seed'};
  Object.keys(valued).forEach(function (name) {
    var v = params.get(name);
    if (v !== null && /^[A-Za-z0-9-]{1,24}$/.test(v)) args.push(valued[name] + '=' + v);
  });
  if (params.has('offline')) args.push('--offline');
  if (params.has('autoplay')) {
    var mode = params.get('autoplay');
    args.push(mode === 'clumsy' || mode === 'taps' ? '--autoplay=' + mode : '--autoplay');
  }
  Module['arguments'] = args;
})();

Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir('/prefs');
  FS.mount(IDBFS, {}, '/prefs');
  addRunDependency('sweet-prefs');
  FS.syncfs(true, function (err) {
    if (err) console.warn('preferences: the browser storage could not be read (' + err + '); they are kept for this visit only');
    removeRunDependency('sweet-prefs');
  });
});

// Saving: one IndexedDB write at a time; a change during a write is saved right after it.
(function () {
  var saving = false, again = false;
  Module['sweetPrefsSaves'] = 0;
  Module['sweetSavePrefs'] = function () {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn('preferences: the browser storage could not be written (' + err + ')');
      else Module['sweetPrefsSaves']++;
      if (again) {
        again = false;
        Module['sweetSavePrefs']();
      }
    });
  };
  Module['sweetPrefsIdle'] = function () { return !saving && !again; };
  // A tab being hidden may be the last chance before it is closed.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module['calledRun']) Module['sweetSavePrefs']();
  });
})();

// SDL resumes its audio context once, on the first touchstart, but browsers only let a tap's end (or a
// click, or a key) start sound. So every such event resumes it while it is not running: the first tap
// starts the sound, and a tap brings it back after the browser suspended it (a call, a hidden tab).
(function () {
  function resume() {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (ctx && ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume();
  }
  ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (e) { window.addEventListener(e, resume, true); });
})();

// The game stands still and silent while it cannot be seen: under the portrait cover, in a hidden tab,
// behind a locked screen or a call. The browser stops calling frames in a hidden tab but the sound would
// play on, so it is suspended at once here; the first frame back (main_web.cpp) resumes it and restarts
// the game's clock, so the game comes back where it was.
(function () {
  var hides = 0, portrait = window.matchMedia('(orientation: portrait)');  // asked every frame
  Module['sweetPaused'] = function () { return document.hidden || portrait.matches; };
  Module['sweetHides'] = function () { return hides; };
  Module['sweetQuiet'] = function (quiet) {
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!ctx || ctx.state === 'closed') return;
    if (quiet) ctx.suspend();
    else ctx.resume();
  };
  function hidden() {
    hides++;
    Module['sweetQuiet'](true);
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) hidden(); });
  window.addEventListener('pagehide', hidden);  // leaving, or kept in the back-forward cache
})();

// The page's own words (the rotate hint, a failure) in the game's font, read from the packed files
// (tools/web/CMakeLists.txt packs it at this path) rather than downloaded a second time.
Module['postRun'] = [].concat(Module['postRun'] || []);
Module['postRun'].push(function () {
  try {
    var face = new FontFace('Comic Neue', FS.readFile('/fonts/ComicNeue-Bold.otf'), {weight: 'bold'});
    document.fonts.add(face);
    face.load().catch(function () {});
  } catch (e) { /* the device's own font is used */ }
});

// Test and page hooks over the game's exported functions.
Module['sweetScene'] = function () { return Module['calledRun'] ? Module['_sweet_web_scene']() : -1; };
Module['sweetTextOf'] = function (name) {
  if (!Module['calledRun'] || !Module['ccall']('sweet_web_text', 'number', ['string'], [name])) return null;
  return Module['sweetText'];
};
Module['sweetFrames'] = function () { return Module['calledRun'] ? Module['_sweet_web_frames']() : 0; };
Module['sweetPref'] = function (key) { return Module['calledRun'] ? Module['ccall']('sweet_web_pref', 'number', ['string'], [key]) : 0; };
Module['sweetFingers'] = function () { return Module['calledRun'] ? Module['_sweet_web_fingers']() : 0; };
Module['sweetLocate'] = function (name) {
  if (!Module['calledRun'] || !Module['ccall']('sweet_web_locate', 'number', ['string'], [name])) return null;
  return Module['sweetLocated'];
};

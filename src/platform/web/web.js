// The page side of the browser build (bundled in front of blockwise.js): the canvas, flags from the address,
// the saved data folder in IndexedDB, sound after the first touch, and window.blockwise for tests and tools.
(function () {
  "use strict";
  var canvas = document.getElementById("canvas");
  Module.canvas = canvas;
  // The game never wants the browser's context menu, scrolling or pinch zoom on its canvas.
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // ?remote=/path.json fetches the remote settings from this page's own server instead of the packaged file.
  // Only a path of this origin is taken: a crafted link must not feed the game settings from another site.
  // Anything else is refused with a console line, and the packaged file is read as without the flag.
  var kMaxRemoteLength = 2000;
  function sameOriginAddress(path) {
    if (path.length > kMaxRemoteLength) return null;
    // One leading "/", not "//" (another host), no backslash (read as "/"), no spaces or control characters
    // (the address parser drops tabs and newlines, which could turn "/\t/host" into "//host").
    if (path.charAt(0) !== "/" || path.charAt(1) === "/" || /[\\\s\u0000-\u001f\u007f]/.test(path)) return null;
    try {
      var url = new URL(path, location.origin);
      return url.origin === location.origin ? url.href : null;
    } catch (e) {
      return null;  // no origin to resolve against (a file:// page)
    }
  }
  Module.bwRemoteSettings = "";

  // ?lang=ja&seed=5 become --lang ja --seed 5. ?dpr=N is the page's own: it caps the canvas's pixels per CSS
  // pixel (a slow GPU draws fewer pixels; the default is the device's full resolution). Only these flags reach
  // the game, each in its own form: a link carries other keys (fbclid, utm_source, ...) that must not stop the
  // page, and an address must not pass the game's other options (a data folder, a script, a replay).
  var kGameFlags = { lang: /^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$/, seed: /^[0-9]{1,10}$/ };
  var args = [];
  var rendererAsked = "";
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (key === "renderer") {
      rendererAsked = value;
    } else if (key === "remote") {
      var address = sameOriginAddress(value);
      if (address) {
        Module.bwRemoteSettings = address;
      } else {
        console.warn("blockwise: ?remote= refused (only a path on " + location.origin + " is taken): " +
          JSON.stringify(value.slice(0, 200)) + "; the packaged remote settings are used");
      }
    } else if (key === "dpr") {
      var cap = parseFloat(value), real = window.devicePixelRatio || 1;
      if (cap > 0 && cap < real) Object.defineProperty(window, "devicePixelRatio", { get: function () { return cap; } });
    } else if (Object.prototype.hasOwnProperty.call(kGameFlags, key) && kGameFlags[key].test(value)) {
      args.push("--" + key, value);
    } else if (Object.prototype.hasOwnProperty.call(kGameFlags, key)) {
      console.warn("blockwise: ?" + key + "= ignored: " + JSON.stringify(value.slice(0, 40)));
    }
  });
  Module.arguments = args;

  // Which renderer draws: WebGL on a real GPU; where WebGL is emulated on the processor (SwiftShader,
  // llvmpipe: no GPU, or a blocked driver) the game's own software path with its caches is several times
  // faster. The browser says so when asked for a context without a "major performance caveat".
  // ?renderer=gpu or ?renderer=software decides instead. Probed while the game downloads.
  function emulatedWebGl() {
    try {
      var probe = document.createElement("canvas");
      if (!probe.getContext("webgl", { failIfMajorPerformanceCaveat: true })) return true;
      var gl = probe.getContext("webgl");
      var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
      var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
      var lose = gl && gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return /swiftshader|llvmpipe|softpipe|software/i.test(name);
    } catch (e) {
      return false;
    }
  }
  Module.bwRenderer = rendererAsked === "gpu" || rendererAsked === "software" ? rendererAsked
    : (emulatedWebGl() ? "software" : "gpu");

  Module.print = function (t) { console.log(t); };
  Module.printErr = function (t) { console.warn(t); };

  // Persistence: /data lives in IndexedDB. It is read before main() starts and written back whenever the game
  // changes a file there (the game calls bwPersist), when the page is hidden and before it is unloaded.
  var syncing = false, again = false, waiters = [];
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn("blockwise: saving to IndexedDB failed", err);
      syncing = false;
      if (Module._bw_web_storage_changed) Module._bw_web_storage_changed();
      if (again) { again = false; persist(); return; }
      var w = waiters; waiters = [];
      w.forEach(function (f) { f(); });
    });
  }
  Module.bwPersist = persist;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("bw-idbfs");
    FS.syncfs(true, function (err) {
      if (err) console.warn("blockwise: no saved data (IndexedDB unavailable), playing without", err);
      removeRunDependency("bw-idbfs");
    });
  });
  document.addEventListener("visibilitychange", function () { if (document.hidden && Module.bwReady) persist(); });
  window.addEventListener("pagehide", function () { if (Module.bwReady) persist(); });

  // Browsers keep audio suspended until the player touches the page: resume it on every gesture until it runs.
  function unlockAudio() {
    var sdl = Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== "running") ctx.resume().catch(function () {});
  }
  ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });

  // Notch insets: a fixed probe whose padding is env(safe-area-inset-*).
  var probe = document.createElement("div");
  probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
    "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
  document.documentElement.appendChild(probe);
  Module.bwSafeInset = function (side) {
    var s = getComputedStyle(probe);
    return parseFloat([s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft][side]) || 0;
  };

  var started = performance.now();
  var readyResolve;
  var ready = new Promise(function (r) { readyResolve = r; });
  Module.bwStarted = function () {
    Module.bwReady = true;
    window.blockwise.startMs = performance.now() - started;
    var status = document.getElementById("status");
    if (status) status.remove();
    readyResolve();
  };
  function call(name, arg) {
    var fn = Module["_" + name];
    if (!fn) return null;
    var text = arg === undefined ? UTF8ToString(fn()) : UTF8ToString(Module.ccall(name, "number", ["string"], [arg]));
    return JSON.parse(text);
  }
  window.blockwise = {
    ready: ready,
    /** The driver's state object (docs/driver.md). */
    state: function () { return call("bw_web_state"); },
    /** Frame statistics since the last call. */
    stats: function () { return call("bw_web_stats"); },
    /** Screen position in canvas pixels: {button: NAME}, {slot: I} or {cell: [X, Y]}. */
    where: function (q) { return call("bw_web_where", JSON.stringify(q)); },
    /** Resolves once the data folder is written to IndexedDB. */
    synced: function () {
      return new Promise(function (r) { waiters.push(r); persist(); });
    },
    audioState: function () {
      var sdl = Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
    },
    canvasPixels: function () { return [canvas.width, canvas.height]; },
    /** "gpu" (WebGL) or "software" (the game's own renderer into a 2D canvas). */
    renderer: function () { return Module.bwRenderer; },
  };
})();

// The page side of the browser build (bundled in front of blockwise.js): the canvas, flags from the address,
// the fonts the loader fetched, the saved data folder in IndexedDB, sound after the first touch, the page
// hidden and shown as an app goes to the background and comes back, sharing with the page's link, the
// offline copy (service worker), and window.blockwise for tests and tools.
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

  // The game's log lines carry their level ("[info] ...", "[warn] ...", "[error] ..."): each goes to the
  // console as that level, so a browser's console shows warnings only for what deserves one.
  Module.print = function (t) { console.info(t); };
  Module.printErr = function (t) {
    var m = /^\[(info|warn|error)\] /.exec(t);
    if (!m) console.warn(t);
    else if (m[1] === "info") console.info(t);
    else if (m[1] === "warn") console.warn(t);
    else console.error(t);
  };

  // Persistence: /data lives in IndexedDB. It is read before main() starts and written back whenever the game
  // changes a file there (the game calls bwPersist), when the page is hidden and before it is unloaded.
  // IndexedDB writes take a moment the browser may not give a closing tab, so the page also leaves the
  // storage file in localStorage (written at once) when it is hidden or closed; the next start takes it
  // when it is newer than what IndexedDB holds, and a finished write to IndexedDB removes it.
  var kLastPrefs = "blockwise.prefs", kPrefsFile = "/data/prefs.json";
  function keepPrefsNow() {
    try {
      var text = FS.readFile(kPrefsFile, { encoding: "utf8" });
      localStorage.setItem(kLastPrefs, JSON.stringify({ at: Date.now(), text: text }));
    } catch (e) { /* no storage file yet, or no localStorage */ }
  }
  function takeKeptPrefs() {
    try {
      var kept = JSON.parse(localStorage.getItem(kLastPrefs) || "null");
      if (!kept || typeof kept.text !== "string") return;
      var stored = 0;
      try { stored = FS.stat(kPrefsFile).mtime.getTime(); } catch (e) { stored = 0; }
      if (kept.at > stored) FS.writeFile(kPrefsFile, kept.text);
    } catch (e) { /* nothing usable kept */ }
  }
  var syncing = false, again = false, waiters = [];
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    var startedAt = Date.now();
    FS.syncfs(false, function (err) {
      if (err) console.warn("blockwise: saving to IndexedDB failed", err);
      try {
        var kept = JSON.parse(localStorage.getItem(kLastPrefs) || "null");
        if (!err && kept && kept.at <= startedAt) localStorage.removeItem(kLastPrefs);
      } catch (e) { /* no localStorage */ }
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
    // The fonts of the player's script, fetched by the loader (index.html) beside the packed ones.
    // (The packed files land in /fonts later; the folder is made here for these first.)
    try { FS.mkdir("/fonts"); } catch (e) { /* there already */ }
    (Module.bwFonts || []).forEach(function (f) {
      FS.writeFile("/fonts/" + f.name, f.data);
      f.data = null;
    });
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("bw-idbfs");
    FS.syncfs(true, function (err) {
      if (err) console.warn("blockwise: no saved data (IndexedDB unavailable), playing without", err);
      takeKeptPrefs();
      removeRunDependency("bw-idbfs");
    });
  });
  // Hidden (another tab, the home screen, the screen off) or closing: the game goes to the background as an
  // app does (it saves, its time stops), the sound stops and the data folder is written out. Shown again:
  // it comes back where it was.
  var wakeLockWanted = false;
  function setHidden(hidden) {
    if (!Module.bwReady) return;
    if (Module._bw_web_lifecycle) Module._bw_web_lifecycle(hidden ? 1 : 0);
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx) (hidden ? ctx.suspend() : ctx.resume()).catch(function () {});
    if (hidden) {
      keepPrefsNow();
      persist();
    } else if (wakeLockWanted) requestWakeLock();  // the browser let go of it while hidden
  }
  document.addEventListener("visibilitychange", function () { setHidden(document.visibilityState === "hidden"); });
  window.addEventListener("pagehide", function () { setHidden(true); });
  window.addEventListener("pageshow", function (e) { if (e.persisted) setHidden(false); });

  // The screen stays on while the game asks for it (Wake Lock where the browser has it).
  function requestWakeLock() {
    if (!("wakeLock" in navigator) || document.visibilityState !== "visible") return;
    navigator.wakeLock.request("screen").then(function (l) { Module.bwWakeLock = l; }).catch(function () {});
  }
  Module.bwKeepScreenOn = function (on) {
    wakeLockWanted = !!on;
    if (on) {
      if (!Module.bwWakeLock || Module.bwWakeLock.released) requestWakeLock();
    } else if (Module.bwWakeLock) {
      Module.bwWakeLock.release().catch(function () {});
      Module.bwWakeLock = null;
    }
  };

  // A short buzz where the browser can (the game asks only when its vibration setting is on).
  var buzzes = [];
  Module.bwVibrate = function (ms) {
    buzzes.push(ms);
    if (typeof navigator.vibrate === "function") navigator.vibrate(ms);
  };

  // Sharing: the page's own address (no flags) goes with the text, through the browser's share sheet where
  // it has one; otherwise the text and the link are copied and a short notice says so.
  var copiedTexts = { en: "Link copied", de: "Link kopiert", es: "Enlace copiado", pt: "Link copiado",
    ja: "リンクをコピーしました", ko: "링크를 복사했습니다", zh: "链接已复制", ar: "تم نسخ الرابط" };
  var shares = [];
  function pageLink() { return location.origin + location.pathname; }
  function showNotice(text) {
    var n = document.getElementById("notice");
    if (!n) return;
    n.textContent = text;
    n.classList.add("shown");
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(function () { n.classList.remove("shown"); }, 2000);
  }
  function copyText(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) return navigator.clipboard.writeText(text);
    return new Promise(function (resolve, reject) {
      var area = document.createElement("textarea");
      area.value = text;
      area.style.cssText = "position:fixed;opacity:0";
      document.body.appendChild(area);
      area.select();
      var ok = false;
      try { ok = document.execCommand("copy"); } catch (e) { ok = false; }
      area.remove();
      (ok ? resolve : reject)();
    });
  }
  // A text that carries its own link (a daily result names the game's page) goes as it is: the page's
  // address is not added as a second link.
  Module.bwShare = function (text, title) {
    var own = /\bhttps?:\/\/[^\s]+/.exec(text || "");
    var link = own ? own[0] : pageLink();
    var primary = (document.documentElement.lang || "en").split("-")[0];
    var record = { text: text, title: title, url: link, via: "" };
    shares.push(record);
    var copy = function () {
      record.via = "clipboard";
      var full = own ? text : text ? text + " " + link : link;
      copyText(full).then(function () { showNotice(copiedTexts[primary] || copiedTexts.en); },
        function () { showNotice(link); });  // no clipboard: the link itself, to copy by hand
    };
    if (navigator.share) {
      record.via = "share";
      var data = { title: title || document.title };
      if (!own) data.url = link;
      if (text) data.text = text;
      navigator.share(data).catch(function (e) { if (!e || e.name !== "AbortError") copy(); });
    } else {
      copy();
    }
  };

  // The offline copy: once the game runs (so the service worker's first fill finds every file in the
  // browser's cache instead of fetching it again), the worker is registered; it keeps the game's files and
  // serves them without a network. The fonts of this language are added to its font cache here, as they
  // were fetched before the worker could see them. A new version is fetched in the background and taken
  // at the next start.
  function registerWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js").then(function () {
      return navigator.serviceWorker.ready;
    }).then(function () {
      var urls = (Module.bwFonts || []).map(function (f) { return f.url; });
      if (!urls.length || !window.caches) return;
      return caches.open("blockwise-fonts").then(function (c) { return c.addAll(urls); });
    }).then(function () { window.blockwise.offlineReady = true; }).catch(function (e) {
      console.warn("blockwise: no offline copy: " + (e && e.message ? e.message : e));
    });
  }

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
  // The game asks every frame; the style is read again only after the viewport changed (a turn, a resize,
  // the page going full screen), since reading it costs the browser a style pass.
  var insets = null;
  function forgetInsets() { insets = null; }
  window.addEventListener("resize", forgetInsets);
  window.addEventListener("orientationchange", forgetInsets);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", forgetInsets);
  Module.bwSafeInset = function (side) {
    if (!insets) {
      var s = getComputedStyle(probe);
      insets = [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].map(function (v) {
        return parseFloat(v) || 0;
      });
    }
    return insets[side];
  };

  var readyResolve;
  var ready = new Promise(function (r) { readyResolve = r; });
  Module.bwStarted = function () {
    Module.bwReady = true;
    window.blockwise.startMs = performance.now();  // since the page began to load
    var status = document.getElementById("status");
    if (status) status.hidden = true;
    readyResolve();
    registerWorker();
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
    /** Plays a move at the next frame: ["drop", slot, x, y], ["bomb"|"tnt", x, y] or ["hammer", slot]. */
    move: function (m) { return call("bw_web_move", JSON.stringify(m)); },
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
    /** Every share so far: {text, title, url, via: "share" | "clipboard"}. */
    shares: function () { return shares.slice(); },
    /** Every buzz the game asked for so far, in milliseconds. */
    buzzes: function () { return buzzes.slice(); },
    /** Resolves once the service worker keeps the game's files (and this language's fonts). */
    offlineReady: false,
  };
})();

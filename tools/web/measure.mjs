// Measures the browser build's budgets in Debian's Chromium on this machine: first load to the home screen
// (fresh profile, loopback), bytes over the wire, and frames per second on the Classic board while it stands
// still, while a piece is dragged and while the lesson's drop clears a line. Page variants (address flags) are
// measured in turns in one run, so a busy machine weighs on all of them alike: compare them by their ratios.
// Prints one JSON line per page load, then the median of each figure per variant.
//
//   node tools/web/measure.mjs [VARIANTS] [ROUNDS]     (after ./web.sh build)
//   VARIANTS: comma-separated address flags, e.g. "renderer=gpu,renderer=software,dpr=2" ("" = the page as
//   it is); ROUNDS: loads per variant (default 3). BW_VIEWPORT=432x960x2.5 sets the phone (CSS size x scale).
//   BW_SITES=old=DIR,new=DIR measures several builds in the same turns (default: build/web);
//   BW_CPU_SLOWDOWN=4 slows the processor that much (Chromium's throttling) once home is shown, for the
//   frame figures; BW_NET=KBITS,LATENCY_MS throttles the network for the load (e.g. 9000,60 or 1600,150).
import { spawn } from "node:child_process";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const { chromium } = createRequire(path.join(root, "tests/web/package.json"))("playwright-core");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const [vw, vh, scale] = (process.env.BW_VIEWPORT || "432x960x2.5").split("x").map(Number);

const sites = (process.env.BW_SITES || `new=${path.join(root, "build/web")}`).split(",").map((kv) => kv.split("="));
const servers = [];
const urls = {};
for (const [name, dir] of sites) {
  const server = spawn("/usr/bin/python3", [path.join(root, "tools/web/serve.py"), dir, "0"],
    { env: { ...process.env, BW_SERVE_QUIET: "1" }, stdio: ["ignore", "pipe", "inherit"] });
  servers.push(server);
  urls[name] = await new Promise((resolve) => {
    let out = "";
    server.stdout.on("data", (d) => { out += d; const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//); if (m) resolve(m[0]); });
  });
}
const slowdown = Number(process.env.BW_CPU_SLOWDOWN || 1);
const net = process.env.BW_NET ? process.env.BW_NET.split(",").map(Number) : null;
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"] });

async function until(page, fn, ms = 30000) {
  const t0 = Date.now();
  for (;;) {
    const v = await page.evaluate(fn).catch(() => null);
    if (v) return v;
    if (Date.now() - t0 > ms) throw new Error("timed out");
    await sleep(25);
  }
}

/** Animation frames per second of the page over `ms`. */
const fps = (page, ms) => page.evaluate((ms) => new Promise((resolve) => {
  let n = 0;
  const t0 = performance.now();
  const tick = () => (++n, performance.now() - t0 < ms ? requestAnimationFrame(tick) : resolve(n / ((performance.now() - t0) / 1000)));
  requestAnimationFrame(tick);
}), ms);
const round = (x, k = 10) => Math.round(x * k) / k;

async function run(site, flags) {
  const url = urls[site];
  const context = await browser.newContext({ viewport: { width: vw, height: vh }, deviceScaleFactor: scale,
    isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  if (net) {
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: net[1],
      downloadThroughput: (net[0] * 1000) / 8, uploadThroughput: (net[0] * 1000) / 8 });
  }
  const t0 = Date.now();
  await page.goto(url + (flags ? `?${flags}` : ""));
  await until(page, () => window.blockwise && window.blockwise.startMs !== undefined);
  const firstFrameMs = Date.now() - t0;
  await until(page, () => { const s = window.blockwise.state(); return s.popups.includes("PanelHome") && window.blockwise.where({ button: "BtnClassic" }); });
  const homeMs = Date.now() - t0;
  const bytes = await page.evaluate(() => performance.getEntriesByType("resource").concat(performance.getEntriesByType("navigation"))
    .reduce((n, e) => n + (e.transferSize || 0), 0));
  if (net) await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  if (slowdown > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
  await sleep(1500);  // home's entrance settles
  await page.evaluate(() => window.blockwise.stats());
  const homeFps = await fps(page, 3000);
  const home = await page.evaluate(() => window.blockwise.stats());
  const k = await page.evaluate(() => document.getElementById("canvas").clientWidth / document.getElementById("canvas").width);
  const touch = (type, p) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: p ? [{ x: p[0] * k, y: p[1] * k, id: 1 }] : [] });
  const at = await page.evaluate(() => window.blockwise.where({ button: "BtnClassic" }));
  await touch("touchStart", at);
  await sleep(60);
  await touch("touchEnd");
  let s = await until(page, () => { const s = window.blockwise.state(); return s.scene === "scn_play" && s.tray.some((t) => t.shown) && s; });
  await sleep(1500);
  await page.evaluate(() => window.blockwise.stats());
  const idleFps = await fps(page, 3000);
  const idle = await page.evaluate(() => window.blockwise.stats());
  // A drag: the finger held down and moving between the tray and the lesson's target for 3 s.
  s = await page.evaluate(() => window.blockwise.state());
  const slot = s.tray.findIndex((t) => t.shown);
  const from = await page.evaluate((i) => window.blockwise.where({ slot: i }), slot);
  await touch("touchStart", from);
  await sleep(150);
  const to = await page.evaluate((c) => window.blockwise.where({ cell: c }), (s.tutorial && s.tutorial.target) || [4, 4]);
  let moving = true;
  const mover = (async () => {
    for (let i = 0; moving; ++i) {
      const f = (Math.sin(i / 20) + 1) / 2;
      await touch("touchMove", [from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f]);
      await sleep(16);
    }
  })();
  await sleep(300);
  await page.evaluate(() => window.blockwise.stats());
  const dragFps = await fps(page, 3000);
  const drag = await page.evaluate(() => window.blockwise.stats());
  moving = false;
  await mover;
  // The drop on the lesson's target clears its line: frames while the clear plays.
  for (let i = 1; i <= 10; ++i) {
    await touch("touchMove", [from[0] + (to[0] - from[0]) * i / 10, from[1] + (to[1] - from[1]) * i / 10]);
    await sleep(20);
  }
  await touch("touchEnd");
  const clearFps = await fps(page, 1200);
  const renderer = await page.evaluate(() => window.blockwise.renderer());
  const pixels = await page.evaluate(() => window.blockwise.canvasPixels());
  await context.close();
  return { site, flags, renderer, pixels, firstFrameMs, homeMs, transferBytes: bytes, homeFps: round(homeFps),
    homeSkipped: home.skippedFrames ?? null, idleSkipped: idle.skippedFrames ?? null, idleFrames: idle.frames,
    idleFps: round(idleFps), dragFps: round(dragFps),
    clearFps: round(clearFps), idleWorkMs: round(idle.meanWorkMs, 100), dragWorkMs: round(drag.meanWorkMs, 100),
    dragDrawMs: round(drag.meanDrawMs, 100), dragPresentMs: round(drag.meanPresentMs, 100),
    dragPaintedPixels: Math.round(drag.meanPaintedPixels) };
}

const variants = (process.argv[2] ?? "").split(",");
const rounds = Number(process.argv[3] || 3);
const all = [];
for (let r = 0; r < rounds; ++r)
  for (const [site] of sites)
    for (const v of variants) {
      const res = await run(site, v);
      all.push(res);
      console.log(JSON.stringify(res));
    }
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const summary = sites.flatMap(([site]) => variants.map((v) => {
  const rs = all.filter((r) => r.flags === v && r.site === site);
  const m = { site, flags: v, renderer: rs[0].renderer, pixels: rs[0].pixels };
  for (const key of ["firstFrameMs", "homeMs", "transferBytes", "homeFps", "idleFps", "dragFps", "clearFps",
    "idleWorkMs", "dragWorkMs", "dragPaintedPixels", "idleSkipped", "idleFrames"])
    m[key] = median(rs.map((r) => r[key]));
  return m;
}));
console.log(JSON.stringify({ cpus: os.cpus().length, load: round(os.loadavg()[0]), slowdown, net, medians: summary }, null, 1));
await browser.close();
for (const s of servers) s.kill();

// Measures the browser build's budgets in Debian's Chromium on this machine: first load to the home screen
// (fresh profile, loopback), bytes over the wire, and frames per second on the Classic board at several
// canvas resolutions. Prints one JSON object. Run: node tools/web/measure.mjs (after ./web.sh build).
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const { chromium } = createRequire(path.join(root, "tests/web/package.json"))("playwright-core");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = spawn("/usr/bin/python3", [path.join(root, "tools/web/serve.py"), path.join(root, "build/web"), "0"],
  { env: { ...process.env, BW_SERVE_QUIET: "1" }, stdio: ["ignore", "pipe", "inherit"] });
const url = await new Promise((resolve) => {
  let out = "";
  server.stdout.on("data", (d) => { out += d; const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//); if (m) resolve(m[0]); });
});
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

async function run(dpr) {
  const context = await browser.newContext({ viewport: { width: 432, height: 960 }, deviceScaleFactor: 2.5,
    isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const t0 = Date.now();
  await page.goto(url + (dpr ? `?dpr=${dpr}` : ""));
  await until(page, () => window.blockwise && window.blockwise.startMs !== undefined);
  const firstFrameMs = Date.now() - t0;
  await until(page, () => { const s = window.blockwise.state(); return s.popups.includes("PanelHome") && window.blockwise.where({ button: "BtnClassic" }); });
  const homeMs = Date.now() - t0;
  const bytes = await page.evaluate(() => performance.getEntriesByType("resource").concat(performance.getEntriesByType("navigation"))
    .reduce((n, e) => n + (e.transferSize || 0), 0));
  // Into Classic (the driver's own press goes through the same input path as a tap).
  const cdp = await context.newCDPSession(page);
  const at = await page.evaluate(() => window.blockwise.where({ button: "BtnClassic" }));
  const k = await page.evaluate(() => document.getElementById("canvas").clientWidth / document.getElementById("canvas").width);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at[0] * k, y: at[1] * k, id: 1 }] });
  await sleep(60);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await until(page, () => { const s = window.blockwise.state(); return s.scene === "scn_play" && s.tray.some((t) => t.shown); });
  await sleep(1500);
  await page.evaluate(() => window.blockwise.stats());
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let n = 0; const t0 = performance.now();
    const tick = () => (++n, performance.now() - t0 < 5000 ? requestAnimationFrame(tick) : resolve(n / ((performance.now() - t0) / 1000)));
    requestAnimationFrame(tick);
  }));
  const stats = await page.evaluate(() => window.blockwise.stats());
  const pixels = await page.evaluate(() => window.blockwise.canvasPixels());
  await context.close();
  return { dpr: dpr || 2.5, pixels, firstFrameMs, homeMs, transferBytes: bytes, fps: Math.round(fps * 10) / 10,
    gameFps: Math.round(stats.frames / 5 * 10) / 10, meanWorkMs: Math.round(stats.meanWorkMs * 100) / 100 };
}

const results = [];
for (const dpr of (process.argv[2] || "0,1.5,1").split(",").map(Number)) results.push(await run(dpr));
console.log(JSON.stringify({ cpus: (await import("node:os")).cpus().length, load: (await import("node:os")).loadavg()[0], results }, null, 1));
await browser.close();
server.kill();

// What the browser tests share: the build's folder, a loopback server for it, polling the page, and loading
// the page up to its home screen.
import { spawn } from "node:child_process";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const site = process.env.BW_WEB_SITE || path.join(root, "build/web");
export const shots = process.env.BW_WEB_SHOTS || path.join(root, "build/web-test");
export const chromiumPath = process.env.BW_CHROMIUM || "/usr/bin/chromium";
mkdirSync(shots, { recursive: true });

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * Starts tools/web/serve.py on a free loopback port; resolves to { url, stop, sent }. `sent` lists every
 * answer so far ({ path, status, bytes, encoding }: the bytes as they went over the wire). `extra` are more
 * flags of serve.py (["--api", url]).
 */
export function serve(extra = []) {
  return new Promise((resolve, reject) => {
    const p = spawn("/usr/bin/python3", [path.join(root, "tools/web/serve.py"), site, "0", ...extra], {
      env: { ...process.env, BW_SERVE_QUIET: "1", BW_SERVE_LOG: "1" },
      stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    const sent = [];
    let address = null;
    p.stdout.on("data", (d) => {
      out += d;
      let nl;
      while ((nl = out.indexOf("\n")) >= 0) {
        const line = out.slice(0, nl);
        out = out.slice(nl + 1);
        if (line.startsWith("{")) sent.push(JSON.parse(line));
        const m = !address && line.match(/http:\/\/127\.0\.0\.1:\d+\//);
        if (m) {
          address = m[0];
          resolve({ url: address, stop: () => p.kill(), sent });
        }
      }
    });
    p.on("exit", (code) => reject(new Error(`server exited (${code}): ${out}`)));
  });
}

/** Polls fn in the page until it returns something truthy. */
export async function until(page, what, fn, arg, timeoutMs = 20000) {
  const t0 = Date.now();
  for (;;) {
    const v = await page.evaluate(fn, arg).catch(() => null);
    if (v) return v;
    if (Date.now() - t0 > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

export const state = (page) => page.evaluate(() => window.blockwise.state());

/** Canvas pixels to CSS pixels of the page. */
export async function toCss(page, p) {
  const k = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return [c.clientWidth / c.width, c.clientHeight / c.height];
  });
  return { x: p[0] * k[0], y: p[1] * k[1] };
}

/** Loads the page and waits for the home screen (its Classic button shown and on top). */
export async function openHome(page, url) {
  const t0 = Date.now();
  await page.goto(url);
  await until(page, "the game to start", () => window.blockwise && window.blockwise.startMs !== undefined, undefined, 30000);
  await until(page, "the home screen", () => {
    const s = window.blockwise.state();
    return s && s.scene === "main_menu" && s.popups.includes("PanelHome") && window.blockwise.where({ button: "BtnClassic" });
  }, undefined, 30000);
  return Date.now() - t0;
}

/** Real touch events through the browser's input pipeline (CDP Input.dispatchTouchEvent). */
export class Finger {
  constructor(cdp) {
    this.cdp = cdp;
  }
  send(type, p) {
    const touchPoints = p ? [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [];
    return this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  async tap(p) {
    await this.send("touchStart", p);
    await sleep(60);
    await this.send("touchEnd");
    await sleep(60);
  }
}

export async function tapButton(page, finger, name) {
  const at = await until(page, `button ${name}`, (n) => window.blockwise.where({ button: n }), name);
  await finger.tap(await toCss(page, at));
}

/**
 * Drags tray piece `slot` so that its anchor lands on cell [x, y]; resolves to whether the tray changed
 * `settleMs` after the finger left (0: at once, without looking).
 */
export async function dragPiece(page, finger, slot, cell, settleMs = 400) {
  const before = JSON.stringify((await state(page)).tray);
  const from = await page.evaluate((s) => window.blockwise.where({ slot: s }), slot);
  if (!from) return false;
  const start = await toCss(page, from);
  await finger.send("touchStart", start);
  await sleep(120);  // the piece lifts out of the tray
  const to = await toCss(page, await page.evaluate((c) => window.blockwise.where({ cell: c }), cell));
  for (let i = 1; i <= 10; ++i) {
    const k = i / 10;
    await finger.send("touchMove", { x: start.x + (to.x - start.x) * k, y: start.y + (to.y - start.y) * k });
    await sleep(30);
  }
  await sleep(80);
  await finger.send("touchEnd");
  if (!settleMs) return true;
  await sleep(settleMs);
  return JSON.stringify((await state(page)).tray) !== before;
}

/** Opens Classic from the home screen by touch; resolves to the state once the board and tray are built. */
export async function openClassic(page, finger) {
  // A tap while the home panel is still settling may be taken by nothing: tap again while the button shows.
  for (let i = 0; i < 10; ++i) {
    const at = await page.evaluate(() => window.blockwise.state().scene === "main_menu" && window.blockwise.where({ button: "BtnClassic" }));
    if (!at) break;
    await finger.tap(await toCss(page, at));
    const left = await until(page, "the play scene", () => window.blockwise.state().scene === "scn_play", undefined, 3000)
      .catch(() => false);
    if (left) break;
  }
  // The board and tray are built once the play scene has settled.
  return until(page, "the Classic board", () => {
    const s = window.blockwise.state();
    return s && s.scene === "scn_play" && s.grids && s.grids.length === 10 && s.tray.some((t) => t.shown) && s;
  }, undefined, 20000);
}

/** Plays the first-start lesson of Classic by touch, dropping a piece where it points until it ends. */
export async function playLesson(page, finger) {
  let s = await state(page);
  let drops = 0;
  for (let guard = 0; guard < 12 && s.tutorial && s.tutorial.showing; ++guard) {
    const target = s.tutorial.target || [4, 4];
    const slots = s.tray.map((t, i) => (t.shown ? i : -1)).filter((i) => i >= 0);
    for (const slot of slots) if (await dragPiece(page, finger, slot, target)) { ++drops; break; }
    await sleep(600);
    s = await state(page);
  }
  return { s, drops };
}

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

/** Starts tools/web/serve.py on a free loopback port; resolves to { url, stop }. */
export function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn("/usr/bin/python3", [path.join(root, "tools/web/serve.py"), site, "0"], {
      env: { ...process.env, BW_SERVE_QUIET: "1" },
      stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    p.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({ url: m[0], stop: () => p.kill() });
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

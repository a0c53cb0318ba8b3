// The page as a phone app: what a first visit downloads (and the fonts only of the language in use), the
// offline copy and the install criteria, a reload with the network off, the page hidden and shown, a drop
// kept when the tab is closed at once, loading failures with Retry, the landscape screen, the buttons that
// mean something else in a browser (no Exit; Rate and Share pass the page's link), console levels, and
// texts fitted to their boxes in de, ar and ja.
//
// Needs: build/web/ (./web.sh build), /usr/bin/chromium, playwright-core in tests/web/node_modules.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { chromiumPath, dragPiece, Finger, openHome, playLesson, serve, shots, sleep, state, toCss, until } from "./harness.mjs";

const kArgs = ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
const kPhone = { viewport: { width: 432, height: 960 }, deviceScaleFactor: 2.5, isMobile: true, hasTouch: true };
// What a first visit may cost over the wire, everything counted (the page, the game, fonts, the service
// worker and what it stores, the icon), as the server sent it (brotli).
const kBudget = { "en-US": 1.6e6, "ja-JP": 2.5e6, "ar-EG": 1.7e6 };
const kFontsFor = { "en-US": [], "ja-JP": ["NotoSansCJKjp-Bold", "NotoSansCJKjp-Regular"],
  "ar-EG": ["NotoSansArabic-Bold", "NotoSansArabic-Regular"] };

async function withBrowser(fn) {
  const server = await serve();
  const browser = await chromium.launch({ executablePath: chromiumPath, args: kArgs });
  try {
    await fn(browser, server);
  } finally {
    await browser.close();
    server.stop();
  }
}

/** Taps a shown button by its name with a real touch. */
async function tapButton(page, name) {
  const cdp = await page.context().newCDPSession(page);
  const at = await toCss(page, await until(page, `button ${name}`, (n) => window.blockwise.where({ button: n }), name));
  const touchPoints = [{ x: at.x, y: at.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints });
  await sleep(60);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await sleep(100);
  await cdp.detach();
}

async function openClassic(page) {
  for (let i = 0; i < 10; ++i) {
    const home = await page.evaluate(() => window.blockwise.state().scene === "main_menu");
    if (!home) break;
    await tapButton(page, "BtnClassic");
    if (await until(page, "the play scene", () => window.blockwise.state().scene === "scn_play", undefined, 3000).catch(() => false)) break;
  }
  return until(page, "the Classic board", () => {
    const s = window.blockwise.state();
    return s && s.scene === "scn_play" && s.grids && s.grids.length === 10 && s.tray.some((t) => t.shown) && s;
  }, undefined, 20000);
}

/** Pretends the page was hidden (another tab, the home screen) or shown again, as the browser tells it. */
function setVisibility(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("a first visit stays in its download budget and fetches only the fonts of the language in use", { timeout: 180000 }, async () => {
  await withBrowser(async (browser, server) => {
    const figures = {};
    for (const locale of Object.keys(kBudget)) {
      const context = await browser.newContext({ ...kPhone, locale });
      const page = await context.newPage();
      const mark = server.sent.length;
      await openHome(page, server.url);
      await until(page, "the offline copy", () => window.blockwise.offlineReady, undefined, 30000);
      await sleep(500);
      const sent = server.sent.slice(mark);
      const bytes = sent.reduce((n, r) => n + r.bytes, 0);
      const fonts = sent.filter((r) => r.path.includes("/fonts/")).map((r) => path.basename(r.path).split(".")[0]).sort();
      figures[locale] = { bytes, requests: sent.length, fonts };
      assert.ok(bytes <= kBudget[locale], `${locale}: ${bytes} bytes over the wire, budget ${kBudget[locale]}`);
      assert.deepEqual(fonts, kFontsFor[locale], `${locale}: the fonts fetched`);
      assert.ok(sent.filter((r) => r.path.endsWith(".wasm")).length === 1, `${locale}: the code is fetched once`);
      await context.close();
    }
    console.log("first visits:", JSON.stringify(figures));
  });
});

test("installable, and a reload with the network off plays the saved game", { timeout: 180000 }, async () => {
  const server = await serve();
  const profile = mkdtempSync(path.join(os.tmpdir(), "bw-web-profile-"));
  // A real profile: an off-the-record one is never installable.
  const context = await chromium.launchPersistentContext(profile, { executablePath: chromiumPath, args: kArgs, ...kPhone, locale: "en-US" });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await openHome(page, server.url);
    await until(page, "the offline copy", () => window.blockwise.offlineReady, undefined, 30000);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], "the manifest reads without errors");
    const m = JSON.parse(manifest.data);
    assert.equal(m.display, "standalone");
    assert.equal(m.orientation, "portrait");
    assert.ok(m.icons.some((i) => i.sizes === "192x192") && m.icons.some((i) => i.sizes === "512x512" && i.purpose === "maskable"));
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "Chromium finds the page installable");
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), "the service worker looks after the page");

    const s = await openClassic(page);
    await page.evaluate(() => window.blockwise.synced());
    const saved = (await state(page)).saved;
    assert.ok(saved, "the game is saved");

    await context.setOffline(true);
    const mark = server.sent.length;
    await openHome(page, server.url);
    const again = await openClassic(page);
    const classic = (r) => r && { score: r.CurrentScore, board: r.board, colors: r.boardColor, tray: r.startIds };
    assert.deepEqual(classic((await state(page)).saved), classic(saved), "the saved game is there offline");
    assert.equal(again.Score, s.Score);
    assert.equal(server.sent.length, mark, "nothing reached the server");
    await page.screenshot({ path: path.join(shots, "offline.png") });
    assert.deepEqual(errors, []);
    await context.setOffline(false);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
    server.stop();
  }
});

test("a hidden page stops the game's time and sound and comes back where it was", { timeout: 120000 }, async () => {
  await withBrowser(async (browser, server) => {
    const context = await browser.newContext({ ...kPhone, locale: "en-US" });
    const page = await context.newPage();
    await openHome(page, server.url);
    await openClassic(page);  // the touch lets the sound start
    const running = await page.evaluate(() => window.blockwise.audioState());

    await setVisibility(page, true);
    const t0 = (await state(page)).time;
    await sleep(1500);
    const t1 = (await state(page)).time;
    assert.ok(t1 - t0 < 0.05, `no game time passes while hidden (${t0} -> ${t1})`);
    if (running === "running") assert.equal(await page.evaluate(() => window.blockwise.audioState()), "suspended");

    await setVisibility(page, false);
    await sleep(1000);
    const t2 = (await state(page)).time;
    assert.ok(t2 - t1 > 0.3 && t2 - t1 < 1.5, `time goes on when shown, without the time away (${t1} -> ${t2})`);
    if (running === "running") {
      await until(page, "the sound back", () => window.blockwise.audioState() === "running", undefined, 5000);
    }

    await context.close();
  });
});

// The game stores a Classic move as it lands and again as the page goes to the background; the page
// leaves that storage file where a closing tab still writes it at once.
test("a drop is kept when the tab is closed at once", { timeout: 120000 }, async () => {
  await withBrowser(async (browser, server) => {
    const context = await browser.newContext({ ...kPhone, locale: "en-US" });
    let page = await context.newPage();
    await openHome(page, server.url);
    await openClassic(page);
    const finger = new Finger(await context.newCDPSession(page));
    let { s } = await playLesson(page, finger);
    assert.ok(!s.tutorial || !s.tutorial.showing, "the lesson ended");
    await sleep(1500);
    await page.evaluate(() => window.blockwise.synced());
    s = await state(page);
    // The finger leaves the screen and the tab closes in the same moment: the game's own save of the
    // move, after its fit test, is not due yet.
    let dropped = null;
    for (const cell of [[4, 4], [2, 2], [6, 2], [2, 6], [6, 6], [4, 1], [1, 4], [7, 4], [4, 7]]) {
      if (s.grids[cell[0]][cell[1]].haveBlockCell) continue;
      for (let slot = 0; slot < 3 && !dropped; ++slot) {
        if (!s.tray[slot].shown) continue;
        await dragPiece(page, finger, slot, cell, 0);
        dropped = await until(page, "the drop", (before) => {
          const st = window.blockwise.state();
          return st.Score > before && st;
        }, s.Score, 250).catch(() => null);
        if (!dropped) await sleep(400);  // it flies back to its slot
      }
      if (dropped) break;
    }
    assert.ok(dropped, "a piece was dropped");
    await page.close({ runBeforeUnload: true });

    page = await context.newPage();
    await openHome(page, server.url);
    const again = await openClassic(page);
    assert.equal(again.Score, dropped.Score, "the score of the drop is back");
    await context.close();
  });
});

test("a file that fails to load says so and Retry starts the game", { timeout: 120000 }, async () => {
  await withBrowser(async (browser, server) => {
    for (const [what, answer] of [["404", (r) => r.fulfill({ status: 404, body: "" })],
      ["a reset connection", (r) => r.abort("connectionreset")], ["no network", (r) => r.abort("internetdisconnected")]]) {
      const context = await browser.newContext({ ...kPhone, locale: "de-DE" });
      const page = await context.newPage();
      await page.route(/blockwise\.[0-9a-f]{10}\.(data|wasm)$/, answer);
      await page.goto(server.url);
      await until(page, `the failure (${what})`, () => {
        const b = document.querySelector("#status button");
        return b && !b.hidden && getComputedStyle(b).display !== "none";
      });
      const text = await page.evaluate(() => document.querySelector("#status").innerText);
      assert.match(text, /Das Spiel konnte nicht geladen werden/, `${what}: a clear message in the player's language`);
      assert.match(text, /Erneut versuchen/);
      if (what === "404") await page.screenshot({ path: path.join(shots, "load-failed.png") });
      await page.unroute(/blockwise\.[0-9a-f]{10}\.(data|wasm)$/);
      await page.click("#status button");
      await until(page, "the game after Retry", () => window.blockwise && window.blockwise.startMs !== undefined, undefined, 30000);
      assert.equal(await page.evaluate(() => document.getElementById("status").hidden), true);
      await context.close();
    }
    // While it loads, the bar says how much has arrived.
    const context = await browser.newContext({ ...kPhone, locale: "en-US" });
    const page = await context.newPage();
    let release;
    const held = new Promise((r) => (release = r));
    await page.route(/blockwise\.[0-9a-f]{10}\.wasm$/, async (r) => { await held; await r.continue(); });
    await page.goto(server.url);
    const bytes = await until(page, "the progress", () => {
      const t = document.querySelector("#status .bytes").textContent;
      return /^\d+\.\d \/ \d+\.\d MB$/.test(t) && t;
    });
    release();
    await until(page, "the game", () => window.blockwise && window.blockwise.startMs !== undefined, undefined, 30000);
    console.log("loading shows:", bytes);
    await context.close();
  });
});

test("a phone on its side is asked to turn; a wide window keeps the portrait game centred", { timeout: 90000 }, async () => {
  await withBrowser(async (browser, server) => {
    const phone = await browser.newContext({ viewport: { width: 960, height: 432 }, deviceScaleFactor: 2.5, isMobile: true, hasTouch: true, locale: "en-US" });
    const p1 = await phone.newPage();
    await openHome(p1, server.url);
    assert.equal(await p1.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "flex");
    await p1.screenshot({ path: path.join(shots, "landscape-phone.png") });
    await phone.close();

    const desk = await browser.newContext({ viewport: { width: 1600, height: 900 }, deviceScaleFactor: 1, locale: "en-US" });
    const p2 = await desk.newPage();
    await openHome(p2, server.url);
    assert.equal(await p2.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none");
    const at = await p2.evaluate(() => window.blockwise.where({ button: "BtnClassic" }));
    assert.ok(Math.abs(at[0] - 800) < 2, `the game column stays in the middle (${at[0]})`);
    await sleep(1200);
    await p2.screenshot({ path: path.join(shots, "landscape-desktop.png") });
    await desk.close();
  });
});

test("in the page: no Exit, Share and Rate pass the page's link, log lines keep their level", { timeout: 120000 }, async () => {
  await withBrowser(async (browser, server) => {
    // Without the browser's share sheet: the text and the link are copied and a notice says so.
    const context = await browser.newContext({ ...kPhone, locale: "en-US" });
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: server.url.replace(/\/$/, "") });
    const page = await context.newPage();
    const consoleLines = [];
    page.on("console", (m) => consoleLines.push({ type: m.type(), text: m.text() }));
    await openHome(page, server.url + "?seed=3");
    await sleep(1200);
    assert.ok(!(await state(page)).shown.includes("BtnQuitGame"), "no Exit button in a page");
    await tapButton(page, "ButtonShare");
    const shares = await until(page, "the share", () => window.blockwise.shares().length === 1 && window.blockwise.shares());
    assert.equal(shares[0].url, server.url, "the page's own address, without its flags");
    assert.equal(shares[0].via, "clipboard");
    const copied = await until(page, "the clipboard", () => navigator.clipboard.readText().then((t) => t || null));
    assert.ok(copied.endsWith(" " + server.url), `the text and the link are copied: ${copied}`);
    await until(page, "the notice", () => document.getElementById("notice").classList.contains("shown") && document.getElementById("notice").textContent);
    await page.screenshot({ path: path.join(shots, "share-notice.png") });
    await sleep(600);
    await tapButton(page, "ButtonRate");
    const rated = await until(page, "the rate share", () => window.blockwise.shares().length === 2 && window.blockwise.shares()[1]);
    assert.equal(rated.url, server.url, "Rate passes on the page's address instead of a store page");
    // A text with a link of its own (a daily result) is copied as it is, with no second link.
    const daily = "Blockwise daily 2027-01-03: 120 points\nhttps://blockwise.example.org/play";
    await sleep(2200);  // the first notice gone
    await page.evaluate((t) => window.Module.bwShare(t, "Daily"), daily);
    const copiedDaily = await until(page, "the daily text copied",
      (t) => navigator.clipboard.readText().then((c) => (c === t ? c : null)), daily);
    assert.equal(copiedDaily, daily);
    assert.equal((await page.evaluate(() => window.blockwise.shares()[2])).url, "https://blockwise.example.org/play");

    // Every line of the game's log reaches the console at its own level.
    const tagged = consoleLines.filter((l) => /^\[(info|warn|error)\] /.test(l.text));
    assert.ok(tagged.some((l) => l.text.startsWith("[info]")), "the game logs info lines");
    for (const l of tagged) {
      const want = { info: "info", warn: "warning", error: "error" }[/^\[(\w+)\]/.exec(l.text)[1]];
      assert.equal(l.type, want, l.text);
    }
    await context.close();

    // With the browser's share sheet: it gets the link.
    const ctx2 = await browser.newContext({ ...kPhone, locale: "en-US" });
    await ctx2.addInitScript(() => {
      window.__shared = [];
      navigator.share = (d) => (window.__shared.push(d), Promise.resolve());
    });
    const p2 = await ctx2.newPage();
    await openHome(p2, server.url);
    await sleep(1200);
    await tapButton(p2, "ButtonShare");
    const sheet = await until(p2, "the share sheet", () => window.__shared.length === 1 && window.__shared[0]);
    assert.equal(sheet.url, server.url);
    assert.ok(sheet.text && sheet.text.length > 0, "with the game's text");
    await p2.evaluate(() => window.Module.bwShare("Blockwise daily: 120\nhttps://blockwise.example.org/play", "Daily"));
    const dailySheet = await until(p2, "the daily share sheet", () => window.__shared.length === 2 && window.__shared[1]);
    assert.equal(dailySheet.url, undefined, "the text's own link only, not the page's as well");
    assert.equal(dailySheet.text, "Blockwise daily: 120\nhttps://blockwise.example.org/play");
    await ctx2.close();
  });
});

test("texts keep inside their boxes in the page as on the desktop (home and Classic in de, ar, ja)", { timeout: 180000 }, async () => {
  await withBrowser(async (browser, server) => {
    const problems = [];
    for (const lang of ["de", "ar", "ja"]) {
      const context = await browser.newContext({ ...kPhone, locale: lang });
      const page = await context.newPage();
      await openHome(page, server.url + `?lang=${lang}`);
      await sleep(1500);
      const check = async (screen) => {
        const ui = (await state(page)).ui;
        const byName = new Map(ui.filter((e) => e.kind !== "text").map((e) => [e.name, e]));
        for (const e of ui) {
          if (e.kind !== "text" || !e.parent || !byName.has(e.parent) || !e.text) continue;
          const [x, y, w, h] = e.rect, [px, py, pw, ph] = byName.get(e.parent).rect;
          if (x < px - 1 || y < py - 1 || x + w > px + pw + 1 || y + h > py + ph + 1)
            problems.push(`${lang} ${screen}: "${e.text}" (${e.name}) [${e.rect.map(Math.round)}] leaves ${e.parent} [${byName.get(e.parent).rect.map(Math.round)}]`);
        }
      };
      await check("home");
      await page.screenshot({ path: path.join(shots, `home-${lang}.png`) });
      await openClassic(page);
      await sleep(1000);
      await check("classic");
      await page.screenshot({ path: path.join(shots, `classic-${lang}.png`) });
      await context.close();
    }
    assert.deepEqual(problems, []);
  });
});

// The browser build in Debian's Chromium, played by touch on a phone-sized screen (1080x2400 pixels at a
// device scale of 2.5): the page reaches the home screen, Classic starts, the first-start lesson and a real
// drop are played with touch events, the score is read through window.blockwise, and after a reload the
// stored game comes back. Screenshots of home and play go to BW_WEB_SHOTS (default build/web-test/).
//
// Needs: build/web/ (./web.sh build), /usr/bin/chromium, playwright-core in tests/web/node_modules.
import { test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { chromiumPath, dragPiece, Finger, openClassic, openHome, serve, shots, sleep, state, tapButton, toCss, until } from "./harness.mjs";

function filledCells(s) {
  const cells = [];
  s.grids.forEach((col, x) => col.forEach((c, y) => c.haveBlockCell && cells.push([x, y, c.gridCol])));
  return cells;
}

test("Classic in Chromium by touch: lesson, a real drop, the score, and the game back after a reload", { timeout: 240000 }, async () => {
  const server = await serve();
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"],
  });
  const report = {};
  try {
    const context = await browser.newContext({
      viewport: { width: 432, height: 960 },
      deviceScaleFactor: 2.5,
      isMobile: true,
      hasTouch: true,
      locale: "en-US",
    });
    const page = await context.newPage();
    const logs = [];
    page.on("console", (m) => logs.push(`${m.type()}: ${m.text()}`));
    page.on("pageerror", (e) => logs.push(`pageerror: ${e.message}`));
    const cdp = await context.newCDPSession(page);
    const finger = new Finger(cdp);

    report.loadToHomeMs = await openHome(page, server.url);
    const pixels = await page.evaluate(() => window.blockwise.canvasPixels());
    assert.deepEqual(pixels, [1080, 2400], "the canvas fills the phone's screen in device pixels");
    report.startMs = await page.evaluate(() => window.blockwise.startMs);
    await page.screenshot({ path: path.join(shots, "home.png") });

    // Without a GPU (SwiftShader here) the game draws in software into a 2D canvas, and the canvas shows
    // it in the right colours: the green Classic pill and the orange Challenge pill, beside their labels.
    report.renderer = await page.evaluate(() => window.blockwise.renderer());
    assert.equal(report.renderer, "software", "emulated WebGL gives way to the software renderer");
    await sleep(1000);  // the home panel's entrance has settled
    const pill = await page.evaluate(async () => {
      const c = document.getElementById("canvas");
      const g = new OffscreenCanvas(c.width, c.height).getContext("2d");
      g.drawImage(await createImageBitmap(c), 0, 0);
      const at = (name) => {
        const p = window.blockwise.where({ button: name });
        return Array.from(g.getImageData(Math.round(p[0] - 0.2 * c.width), Math.round(p[1]), 1, 1).data);
      };
      return { classic: at("BtnClassic"), challenge: at("BtnChallenge") };
    });
    report.pill = pill;
    assert.ok(pill.classic[1] > pill.classic[0] + 40 && pill.classic[1] > pill.classic[2] + 40, `green: ${pill.classic}`);
    assert.ok(pill.challenge[0] > pill.challenge[2] + 80, `orange: ${pill.challenge}`);

    // The canvas follows the viewport (a rotation, a resized window) and the game lays itself out again.
    await page.setViewportSize({ width: 480, height: 900 });
    await until(page, "the canvas to follow the viewport", () => {
      const px = window.blockwise.canvasPixels();
      const at = window.blockwise.where({ button: "BtnClassic" });
      return px[0] === 1200 && px[1] === 2250 && at && Math.abs(at[0] - 600) < 2;
    });
    await page.setViewportSize({ width: 432, height: 960 });
    await until(page, "the canvas to come back", () => {
      const at = window.blockwise.where({ button: "BtnClassic" });
      return window.blockwise.canvasPixels()[0] === 1080 && at && Math.abs(at[0] - 540) < 2;
    });
    // Browsers hold audio until a gesture (a headless one may not): the page resumes it on the first touch.
    report.audioBeforeTouch = await page.evaluate(() => window.blockwise.audioState());

    let s = await openClassic(page, finger);
    assert.equal(await page.evaluate(() => window.blockwise.audioState()), "running", "sound after the first touch");

    // The first-start lesson: drop a piece where it points until it ends.
    let lessonDrops = 0;
    for (let guard = 0; guard < 12 && s.tutorial && s.tutorial.showing; ++guard) {
      const target = s.tutorial.target || [4, 4];
      const slots = s.tray.map((t, i) => (t.shown ? i : -1)).filter((i) => i >= 0);
      for (const slot of slots) if (await dragPiece(page, finger, slot, target)) { ++lessonDrops; break; }
      await sleep(600);
      s = await state(page);
    }
    assert.ok(!s.tutorial || !s.tutorial.showing, "the lesson ended");
    assert.ok(lessonDrops > 0, "the lesson was played by touch");

    // A real drop, once the new pieces have come into the tray: the first free spot that takes one.
    s = await until(page, "pieces in the tray", () => {
      const st = window.blockwise.state();
      return st.tray.some((t) => t.shown) && st;
    });
    await sleep(800);
    s = await state(page);
    const scoreBefore = s.Score;
    let placed = false;
    outer: for (const cell of [[4, 4], [2, 2], [6, 2], [2, 6], [6, 6], [4, 1], [1, 4], [7, 4], [4, 7]]) {
      if (s.grids[cell[0]][cell[1]].haveBlockCell) continue;
      for (let slot = 0; slot < 3; ++slot) {
        if (!s.tray[slot].shown) continue;
        if (await dragPiece(page, finger, slot, cell)) { placed = true; break outer; }
      }
      s = await state(page);
    }
    assert.ok(placed, "a piece was dropped by touch");
    await sleep(800);
    s = await state(page);
    assert.ok(s.Score > scoreBefore, `the drop scored (${scoreBefore} -> ${s.Score})`);
    report.buzzes = await page.evaluate(() => window.blockwise.buzzes());
    assert.ok(report.buzzes.includes(12), `the drop buzzed where the browser can (${report.buzzes})`);
    report.score = s.Score;
    await page.screenshot({ path: path.join(shots, "play.png") });

    // The pause menu has a vibration switch under the sound's where the browser can buzz; off, it is kept
    // in the game's storage.
    await tapButton(page, finger, "BtnPause");
    await sleep(900);
    assert.ok((await state(page)).shown.includes("BtnVibrate"), "the vibration switch is in the pause menu");
    await page.screenshot({ path: path.join(shots, "pause.png") });
    await tapButton(page, finger, "BtnVibrate");
    assert.equal((await state(page)).storage.isVibrateOn, 0, "vibration turned off");
    await tapButton(page, finger, "BtnVibrate");
    await tapButton(page, finger, "BtnContinue");
    await sleep(900);
    s = await state(page);

    // Frame budget while the board is on screen.
    await page.evaluate(() => window.blockwise.stats());
    const fps = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const t0 = performance.now();
      const tick = () => (++n, performance.now() - t0 < 3000 ? requestAnimationFrame(tick) : resolve(n / ((performance.now() - t0) / 1000)));
      requestAnimationFrame(tick);
    }));
    report.fps = Math.round(fps * 10) / 10;
    report.frames = await page.evaluate(() => window.blockwise.stats());
    assert.ok(report.frames.skippedFrames >= 0.9 * report.frames.frames,
      `a board standing still draws nothing (${report.frames.skippedFrames} of ${report.frames.frames} frames skipped)`);
    // Frames while a piece is dragged (the finger held moving), not only idle ones.
    {
      const slot = s.tray.findIndex((t) => t.shown);
      assert.ok(slot >= 0, "a piece in the tray to drag");
      const from = await toCss(page, await page.evaluate((i) => window.blockwise.where({ slot: i }), slot));
      await finger.send("touchStart", from);
      await sleep(150);
      let moving = true;
      const mover = (async () => {
        for (let i = 0; moving; ++i) {
          await finger.send("touchMove", { x: from.x + 60 * Math.sin(i / 10), y: from.y - 150 - 60 * Math.cos(i / 10) });
          await sleep(16);
        }
      })();
      await sleep(300);
      await page.evaluate(() => window.blockwise.stats());
      report.dragFps = await page.evaluate(() => new Promise((resolve) => {
        let n = 0;
        const t0 = performance.now();
        const tick = () => (++n, performance.now() - t0 < 3000 ? requestAnimationFrame(tick) : resolve(n / ((performance.now() - t0) / 1000)));
        requestAnimationFrame(tick);
      }));
      report.dragFps = Math.round(report.dragFps * 10) / 10;
      report.dragFrames = await page.evaluate(() => window.blockwise.stats());
      assert.ok(report.dragFrames.meanPaintedPixels > 0, "the dragged piece was drawn moving");
      moving = false;
      await mover;
      // Let go high above the board, where the piece fits nowhere: it goes back to its slot.
      const top = { x: from.x, y: 12 };
      await finger.send("touchMove", top);
      await sleep(50);
      await finger.send("touchEnd");
      await sleep(800);
      s = await state(page);
      assert.equal(s.Score, report.score, "the piece let go off the board scored nothing");
    }

    // The save reaches IndexedDB; a reload brings the same game back.
    const before = { score: s.Score, cells: filledCells(s) };
    await page.evaluate(() => window.blockwise.synced());
    report.reloadToHomeMs = await openHome(page, server.url);
    const again = await openClassic(page, finger);
    assert.equal(again.Score, before.score, "the score survives the reload");
    assert.deepEqual(filledCells(again), before.cells, "the board survives the reload");
    await page.screenshot({ path: path.join(shots, "restored.png") });

    // On WebGL too a board standing still draws nothing, and the canvas keeps its last picture.
    await openHome(page, server.url + "?renderer=gpu");
    assert.equal(await page.evaluate(() => window.blockwise.renderer()), "gpu");
    await openClassic(page, finger);
    await sleep(1500);
    await page.evaluate(() => window.blockwise.stats());
    await sleep(1500);
    report.gpuStanding = await page.evaluate(() => window.blockwise.stats());
    assert.ok(report.gpuStanding.skippedFrames >= 0.9 * report.gpuStanding.frames,
      `WebGL: ${report.gpuStanding.skippedFrames} of ${report.gpuStanding.frames} frames skipped`);
    const shown = await page.screenshot({ path: path.join(shots, "restored-gpu.png") });
    // (The page's own read of a WebGL canvas between frames sees a cleared buffer; what the browser shows is
    // its screenshot: a blank screen would make a PNG of a few kB.)
    assert.ok(shown.length > 50000, `the WebGL canvas still shows the board (${shown.length} bytes of PNG)`);
    if (logs.some((l) => l.startsWith("pageerror"))) assert.fail(logs.join("\n"));
    writeFileSync(path.join(shots, "console.log"), logs.join("\n") + "\n");
  } finally {
    writeFileSync(path.join(shots, "report.json"), JSON.stringify(report, null, 2) + "\n");
    console.log("browser figures:", JSON.stringify(report));
    await browser.close();
    server.stop();
  }
});

test("the game's language follows navigator.languages", { timeout: 120000 }, async () => {
  const server = await serve();
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  try {
    const labels = {};
    const missing = [];
    // The browser carries cut-down CJK fonts: every text the home screen shows must still find its glyphs.
    for (const locale of ["en-US", "ja-JP", "ko-KR", "zh-CN"]) {
      const context = await browser.newContext({ viewport: { width: 432, height: 960 }, deviceScaleFactor: 1,
        isMobile: true, hasTouch: true, locale });
      const page = await context.newPage();
      page.on("console", (m) => { if (m.text().includes("fonts: no glyph")) missing.push(`${locale}: ${m.text()}`); });
      await openHome(page, server.url);
      await sleep(1500);  // the home panel's entrance has settled
      if (locale === "en-US" || locale === "ja-JP") {
        const at = await toCss(page, await page.evaluate(() => window.blockwise.where({ button: "BtnClassic" })));
        labels[locale] = await page.screenshot({ clip: { x: at.x - 120, y: at.y - 30, width: 240, height: 60 } });
      }
      if (locale === "ja-JP") await page.screenshot({ path: path.join(shots, "home-ja.png") });
      await context.close();
    }
    assert.deepEqual(missing, [], "every character on the home screen has a glyph");

    // A shared link carries keys of its own; they must neither stop the page nor reach the game as options.
    const context = await browser.newContext({ viewport: { width: 432, height: 960 }, deviceScaleFactor: 1,
      isMobile: true, hasTouch: true, locale: "en-US" });
    const page = await context.newPage();
    await openHome(page, server.url + "?fbclid=IwAR0x&utm_source=share&data-dir=/nowhere&script=-&lang=ja");
    await sleep(1500);
    const at = await toCss(page, await page.evaluate(() => window.blockwise.where({ button: "BtnClassic" })));
    const linked = await page.screenshot({ clip: { x: at.x - 120, y: at.y - 30, width: 240, height: 60 } });
    assert.notDeepEqual(linked, labels["en-US"], "?lang=ja is taken on an English browser");
    await context.close();
    assert.notDeepEqual(labels["en-US"], labels["ja-JP"], "the Classic button reads differently in Japanese");
  } finally {
    await browser.close();
    server.stop();
  }
});

// A game recorded in the browser build is verified by the native server. The page is served with its online
// boards (/v1/) forwarded to a blockwise-server of the native build with a PostgreSQL cluster of its own
// (tests/server/boards_server.py); the page registers and gets a run issued through its own origin, a
// Classic game is played by touch to its end, the page submits the recording, and the server's replay in
// the native game must reach the same score and rank it.
//
// Needs: build/web/, /usr/bin/chromium, PostgreSQL 15, and the native blockwise-server and blockwise
// (BW_SERVER_EXE, BW_GAME_EXE; tools/web/browser-test.sh builds them). Without them the test is skipped.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";
import { chromiumPath, dragPiece, Finger, openClassic, openHome, playLesson, root, serve, shots, sleep, state, tapButton, until } from "./harness.mjs";

const serverExe = process.env.BW_SERVER_EXE || path.join(root, "build/ci/blockwise-server");
const gameExe = process.env.BW_GAME_EXE || path.join(root, "build/ci/blockwise");

/** Starts the boards (cluster and server); resolves to { url, db, sql, stop }, or null when it cannot run here. */
function startBoards() {
  return new Promise((resolve, reject) => {
    const p = spawn("/usr/bin/python3", [path.join(root, "tests/server/boards_server.py"), "--server", serverExe,
      "--game", gameExe, "--", "--behind-proxy"], { stdio: ["pipe", "pipe", "inherit"] });
    let out = "";
    p.stdout.on("data", (d) => {
      out += d;
      if (out.startsWith("skipped")) resolve(null);
      const url = out.match(/^listening on (http:\/\/127\.0\.0\.1:\d+)$/m), db = out.match(/^db (\S+)$/m);
      if (url && db) {
        const exited = new Promise((r) => p.on("exit", r));
        resolve({
          url: url[1],
          sql: (q) => execFileSync("/usr/lib/postgresql/15/bin/psql", [db[1], "-tAc", q], { encoding: "utf8" }).trim(),
          stop: () => { p.stdin.end(); return exited; },
        });
      }
    });
    p.on("exit", (code) => reject(new Error(`the boards did not start (${code}): ${out}`)));
  });
}

/** Each piece's cells relative to its anchor, as the game's shapes file draws them (a 5x5 frame). */
function loadShapes() {
  const { shapes } = JSON.parse(readFileSync(path.join(root, "assets/data/shapes.json"), "utf8"));
  return shapes.map((s) => s.rows.flatMap((row, r) => [...row].flatMap((ch, c) => (ch === "1" ? [[c - 2, r - 2]] : []))));
}

/** The first tray piece and cell (slot order, then x, then y) where the piece fits, or null. */
function firstFit(s, shapes) {
  const full = new Set();
  s.grids.forEach((col, x) => col.forEach((g, y) => g.haveBlockCell && full.add(x * 10 + y)));
  for (let slot = 0; slot < s.tray.length; ++slot) {
    if (!s.tray[slot].shown) continue;
    for (let x = 0; x < 10; ++x)
      for (let y = 0; y < 10; ++y)
        if (shapes[s.tray[slot].id].every(([dx, dy]) => {
          const cx = x + dx, cy = y + dy;
          return cx >= 0 && cx < 10 && cy >= 0 && cy < 10 && !full.has(cx * 10 + cy);
        })) return { slot, cell: [x, y] };
  }
  return null;
}

const ready = existsSync(serverExe) && existsSync(gameExe) && existsSync("/usr/lib/postgresql/15/bin/initdb");

test("a Classic game played in the page is submitted through its own origin and verified by the native server",
  { timeout: 600000, skip: ready ? false : "no native blockwise-server or PostgreSQL 15" }, async (t) => {
    const boards = await startBoards();
    if (!boards) return t.skip("no PostgreSQL 15");
    const server = await serve(["--api", boards.url]);
    const browser = await chromium.launch({ executablePath: chromiumPath,
      args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"] });
    try {
      const context = await browser.newContext({ viewport: { width: 432, height: 960 }, deviceScaleFactor: 2.5,
        isMobile: true, hasTouch: true, locale: "en-US" });
      const page = await context.newPage();
      const requests = [];
      page.on("request", (r) => requests.push(r.url()));
      const finger = new Finger(await context.newCDPSession(page));
      await openHome(page, server.url);
      let s = await until(page, "a registered player and an issued run", () => {
        const st = window.blockwise.state();
        return st.storage.onlinePlayer && st.storage.onlineRun && st;
      }, undefined, 30000);
      const player = JSON.parse(s.storage.onlinePlayer).player;

      // The first-start lesson is not recorded; the game after it is, on the run the server issued.
      await openClassic(page, finger);
      await playLesson(page, finger);
      s = await until(page, "the recorded game", () => {
        const st = window.blockwise.state();
        return st.run && st.run.runId && !st.run.ended && st.tray.some((x) => x.shown) && st;
      });
      const runId = s.run.runId;
      assert.equal(boards.sql(`SELECT state, seed FROM runs WHERE id = '${runId}'`), `issued|${s.run.seed}`);

      // Played by touch, first fit, to the end of the game.
      const shapes = loadShapes();
      let drops = 0;
      for (let guard = 0; guard < 400 && !s.IsFailed && !s.run.ended; ++guard) {
        const move = firstFit(s, shapes);
        if (!move) break;
        if (await dragPiece(page, finger, move.slot, move.cell)) ++drops;
        await sleep(200);  // clears and a new tray settle
        s = await until(page, "pieces or the end", () => {
          const st = window.blockwise.state();
          return (st.tray.some((x) => x.shown) || st.IsFailed || st.run.ended) && st;
        });
      }
      const run = (await until(page, "the end of the game", () => {
        const st = window.blockwise.state();
        return st.run && st.run.ended && st;
      }, undefined, 30000)).run;
      assert.equal(run.runId, runId);
      assert.equal(run.drops.length, drops, "every drop by touch is in the recording");
      assert.ok(drops >= 10 && run.score > 0, `a real game: ${drops} drops, ${run.score} points`);
      console.log("browser run:", JSON.stringify({ drops, score: run.score, seed: run.seed }));

      // The page sends it; the native game replays it to the same score, and it heads the board.
      await until(page, "the queue to empty", () => JSON.parse(window.blockwise.state().storage.onlineQueue || "[]").length === 0,
        undefined, 60000);
      assert.equal(boards.sql(`SELECT state, score, drops FROM runs WHERE id = '${runId}'`), `accepted|${run.score}|${drops}`);
      const board = await page.evaluate((p) => fetch(`/v1/boards/classic?top=10&player=${p}`).then((r) => r.json()), player);
      assert.deepEqual(board.you, { rank: 1, player, score: run.score });
      const foreign = requests.filter((u) => new URL(u).origin !== new URL(server.url).origin);
      assert.deepEqual(foreign, [], "the page asks its own origin only");
      assert.ok(server.sent.some((r) => r.path === "/v1/runs/submit" && r.status === 200), "submitted through the page's server");

      // The board screen shows it as the online board.
      s = await until(page, "the game-over popup", () => {
        const st = window.blockwise.state();
        return (st.shown.includes("ButtonRate") || st.shown.includes("BtnCloseAd")) && st;
      }, undefined, 30000);
      if (s.shown.includes("BtnCloseAd")) await tapButton(page, finger, "BtnCloseAd");
      await tapButton(page, finger, "ButtonRate");
      s = await until(page, "the online board", () => {
        const st = window.blockwise.state();
        return st.ui.some((u) => u.name === "LeaderboardYourRank") && st;
      }, undefined, 20000);
      const texts = s.ui.map((u) => u.text || "");
      assert.ok(texts.some((x) => x.includes("checked by the server")), texts.join(" | "));
      await sleep(800);
      await page.screenshot({ path: path.join(shots, "board-online.png") });
      await context.close();
    } finally {
      await browser.close();
      server.stop();
      await boards.stop();
    }
  });

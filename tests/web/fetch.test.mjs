// The page's fetch path for the remote settings and the cross-promotion icons, with ?remote=/path pointing
// the settings at the page's own server (page.route answers in its place): the document and an icon are
// fetched and take effect (the icon shows in the cross-promotion popup on the next start, from the cache);
// a failed fetch leaves the game on its own defaults; an address on another origin is refused unread.
//
// Needs: build/web/ (./web.sh build), /usr/bin/chromium, playwright-core in tests/web/node_modules.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { deflateSync } from "node:zlib";
import { chromium } from "playwright-core";
import { chromiumPath, openHome, serve, shots, state, until } from "./harness.mjs";

const kSettingsPath = "/test-remote/settings.json";
const kIconPath = "/test-remote/tiles.png";
const kIconColor = [230, 30, 200];  // a magenta the game's own art never draws

/** A w x h PNG of one colour (8-bit RGB), enough for the game's icon check. */
function solidPng(w, h, [r, g, b]) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const byte of buf) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, "latin1");
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  const rows = Buffer.alloc(h * (1 + 3 * w));
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) rows.set([r, g, b], y * (1 + 3 * w) + 1 + 3 * x);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

/** The settings document: both modes, no full-screen ad, the cross-promotion on every later opening, and
 * one promoted game whose icon lives on the page's server. */
function settingsDocument(origin) {
  return {
    NumberModeOpen: 2,
    ShowFullWhenOpenApp: 0,
    ShowCrossWhenOpenApp: 1,
    ShowFull: 0,
    CrossAdsDataGetFromServer_ver2: {
      CrossAdsVersion: "web-test-1",
      CrossAdsDatas: [{ Name: "Tiles", BundleId: "com.example.tiles", LinkIconGame: origin + kIconPath, Position: 1 }],
      BundleIdsStart: ["com.example.tiles"],
    },
  };
}

/** A fresh phone-sized context (its own IndexedDB, so every case is a first start) and a page that keeps
 * its console lines and every request it made. */
async function openPage(browser) {
  const context = await browser.newContext({ viewport: { width: 432, height: 960 }, deviceScaleFactor: 1,
    isMobile: true, hasTouch: true, locale: "en-US" });
  const page = await context.newPage();
  const logs = [], requests = [];
  page.on("console", (m) => logs.push(m.text()));
  page.on("pageerror", (e) => logs.push(`pageerror: ${e.message}`));
  page.on("request", (r) => requests.push(r.url()));
  return { context, page, logs, requests };
}

async function consoleLine(logs, what, pattern, timeoutMs = 20000) {
  const t0 = Date.now();
  while (!logs.some((l) => pattern.test(l))) {
    if (Date.now() - t0 > timeoutMs) throw new Error(`timed out waiting for ${what}:\n${logs.join("\n")}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

test("remote settings and cross-promotion icons through the page's fetch (?remote=)", { timeout: 180000 }, async (t) => {
  const server = await serve();
  const origin = new URL(server.url).origin;
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  try {
    await t.test("the document and an icon are fetched and take effect", async () => {
      const { context, page, logs, requests } = await openPage(browser);
      let settingsServed = 0, iconsServed = 0;
      await page.route(`**${kSettingsPath}`, (route) => {
        ++settingsServed;
        return route.fulfill({ contentType: "application/json", body: JSON.stringify(settingsDocument(origin)) });
      });
      await page.route(`**${kIconPath}`, (route) => {
        ++iconsServed;
        return route.fulfill({ contentType: "image/png", body: solidPng(96, 96, kIconColor) });
      });
      const address = `${server.url}?remote=${encodeURIComponent(kSettingsPath)}`;

      // First start: the fetched document decides the modes (home with both) and brings the promoted game,
      // whose icon is downloaded into the data folder for the next start.
      await openHome(page, address);
      let s = await state(page);
      assert.equal(settingsServed, 1, "the settings document was fetched once");
      assert.ok(requests.includes(origin + kSettingsPath), `asked at the page's origin: ${requests.join(" ")}`);
      assert.equal(s.dataSave.NumberModeOpen, 2, "the document's mode setting");
      assert.equal(s.storage.CrossAdsVersion, "web-test-1", "the document's cross-promotion is kept");
      await consoleLine(logs, "the icon download", /Download Icon Game: Tiles_pos1 DONE/);
      assert.equal(iconsServed, 1, "the icon was fetched");
      await page.evaluate(() => window.blockwise.synced());

      // Next start: the same document again; the icon comes from the cache (not fetched again) and the
      // cross-promotion popup shows it over the home screen.
      await openHome(page, address);
      const at = await until(page, "the popup to slide in", () => {
        const p = window.blockwise.where({ button: "CrossAdsItem0" });
        return p && Math.abs(p[0] - window.blockwise.canvasPixels()[0] / 2) < 2 && p;
      });
      await page.waitForTimeout(200);
      const pixel = await page.evaluate(async (p) => {
        const c = document.getElementById("canvas");
        const g = new OffscreenCanvas(c.width, c.height).getContext("2d");
        g.drawImage(await createImageBitmap(c), 0, 0);
        return Array.from(g.getImageData(Math.round(p[0]), Math.round(p[1]), 1, 1).data);
      }, at);
      await page.screenshot({ path: path.join(shots, "crossads.png") });
      assert.equal(settingsServed, 2, "every start asks for the document");
      assert.equal(iconsServed, 1, "the cached icon is used, not fetched again");
      assert.ok(pixel.slice(0, 3).every((v, i) => Math.abs(v - kIconColor[i]) < 40), `the icon is drawn: ${pixel}`);
      s = await state(page);
      assert.ok(s.popups.includes("PanelHome"), "home under the popup");
      assert.ok(!logs.some((l) => l.startsWith("pageerror")), logs.join("\n"));
      await context.close();
    });

    await t.test("a failed fetch leaves the game on its defaults", async () => {
      // Without remote settings a first start offers Classic only: the game goes straight to its board.
      for (const [name, answer, logged] of [
        ["no answer", (route) => route.abort("connectionrefused"), /failed: /],
        ["404", (route) => route.fulfill({ status: 404, body: "missing" }), /failed: HTTP 404/],
        ["500", (route) => route.fulfill({ status: 500, body: "{\"NumberModeOpen\": 2}" }), /failed: HTTP 500/],
      ]) {
        const { context, page, logs } = await openPage(browser);
        await page.route(`**${kSettingsPath}`, answer);
        await page.goto(`${server.url}?remote=${encodeURIComponent(kSettingsPath)}`);
        const s = await until(page, `the Classic board after ${name}`, () => {
          const st = window.blockwise && window.blockwise.startMs !== undefined && window.blockwise.state();
          return st && st.scene === "scn_play" && st.grids && st.grids.length === 10 && st.tray.some((x) => x.shown) && st;
        }, undefined, 30000);
        const line = new RegExp(`remote settings: fetching ${origin}${kSettingsPath} ` + logged.source);
        assert.ok(logs.some((l) => line.test(l)), `${name}: the failure is logged:\n${logs.join("\n")}`);
        assert.equal(s.dataSave.NumberModeOpen, 1, `${name}: the game's own mode setting`);
        assert.ok(!s.storage.CrossAdsVersion, `${name}: no cross-promotion`);
        assert.ok(!logs.some((l) => l.startsWith("pageerror")), logs.join("\n"));
        await context.close();
      }
    });

    await t.test("an address on another origin is refused and the packaged settings are read", async () => {
      const other = origin.replace("127.0.0.1", "localhost");
      const refused = [
        "//evil.test/settings.json",
        "http://evil.test/settings.json",
        other + kSettingsPath,  // the same server under another name is another origin
        "/\\evil.test/settings.json",
        "/\t/evil.test/settings.json",
        "https:evil.test/settings.json",
        "test-remote/settings.json",
        "javascript:alert(1)",
      ];
      for (const [i, value] of refused.entries()) {
        const { context, page, logs, requests } = await openPage(browser);
        // Served, should anything ask: a document the game would visibly follow (Classic only).
        await page.route("**/settings.json", (route) => route.fulfill({ contentType: "application/json",
          body: JSON.stringify({ NumberModeOpen: 1 }) }));
        const address = `${server.url}?remote=${encodeURIComponent(value)}`;
        if (i === 0) {
          await openHome(page, address);  // home with both modes: the packaged file's setting
          const s = await state(page);
          assert.equal(s.dataSave.NumberModeOpen, 2, "the packaged remote settings");
        } else {
          await page.goto(address);
        }
        // The settings are read on the first frame: from the packaged file, not from the address.
        await consoleLine(logs, "the remote settings", /Remote data loaded and ready/, 30000);
        assert.ok(logs.some((l) => l.includes("?remote= refused")), `${JSON.stringify(value)}: refused:\n${logs.join("\n")}`);
        assert.deepEqual(requests.filter((u) => new URL(u).pathname.endsWith("settings.json")), [], `${JSON.stringify(value)}: nothing fetched`);
        assert.ok(!logs.some((l) => l.startsWith("pageerror")), logs.join("\n"));
        await context.close();
      }
    });
  } finally {
    await browser.close();
    server.stop();
  }
});

// Writes the page's service worker (SITE/sw.js) with Workbox: it keeps the game's files and index.html for
// playing offline and serves the fonts a language fetched from a cache of their own.
//
// usage: node tools/web/make_sw.mjs SITE_DIR
//
// Every file but index.html carries a hash of its bytes in its name, so a precached entry never needs a
// revision of its own: the worker fills its cache from the browser's cache (the page fetched these files a
// moment before) instead of downloading them again. index.html is checked by its revision. A new worker
// (a new build) fetches its files in the background and waits; it takes over when every tab of the old
// one is closed, so a running game never swaps its files under the player.
import { generateSW } from "workbox-build";
import path from "node:path";

const site = process.argv[2];
if (!site) {
  console.error("usage: node make_sw.mjs SITE_DIR");
  process.exit(2);
}
const hashedName = /\.[0-9a-f]{10}\.[a-z0-9]+$/;
const { count, size, warnings } = await generateSW({
  globDirectory: site,
  // The icons are fetched by the browser when the page is installed, not needed to play.
  globPatterns: ["index.html", "blockwise.*.{js,wasm,data}", "manifest.*.webmanifest"],
  swDest: path.join(site, "sw.js"),
  dontCacheBustURLsMatching: hashedName,
  maximumFileSizeToCacheInBytes: 64 * 1024 * 1024,
  navigateFallback: "index.html",
  // The worker looks after the page of the very first visit too, so its fonts land in the font cache.
  clientsClaim: true,
  skipWaiting: false,
  cleanupOutdatedCaches: true,
  inlineWorkboxRuntime: true,
  sourcemap: false,
  mode: "production",
  // A link's flags (?lang=ja, ?seed=5) are the same page.
  ignoreURLParametersMatching: [/.*/],
  runtimeCaching: [{
    urlPattern: ({ url }) => url.pathname.includes("/fonts/") && hashedName.test(url.pathname),
    handler: "CacheFirst",
    options: { cacheName: "blockwise-fonts", expiration: { maxEntries: 16 } },
  }],
});
for (const w of warnings) console.warn("service worker: " + w);
console.log(`web: service worker keeps ${count} files (${Math.round(size / 1024)} kB)`);

// What the page's benchmarks share: a built site served from 127.0.0.1, and
// Debian's headless Chromium as puppeteer-core launches it.
import { readFile } from "node:fs/promises";
import http from "node:http";
import { createRequire } from "node:module";
import { extname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const repo = resolve(fileURLToPath(import.meta.url), "../..");
export const puppeteer = createRequire(join(repo, "web/package.json"))("puppeteer-core");

export const CHROMIUM = {
    browser: "chrome",
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
        "--disable-component-update", "--disable-sync"],
};
export const FIREFOX = { browser: "firefox", executablePath: "/usr/bin/firefox-esr" };

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
    ".wasm": "application/wasm", ".svg": "image/svg+xml", ".png": "image/png",
    ".webmanifest": "application/manifest+json", ".txt": "text/plain" };

// Serves the folder `root` until closed.
export async function serveSite(root) {
    const server = http.createServer(async (request, response) => {
        const path = join(root, new URL(request.url ?? "/", "http://host").pathname.replace(/\/$/, "/index.html"));
        try {
            const body = await readFile(path);
            response.writeHead(200, { "content-type": TYPES[extname(path)] ?? "application/octet-stream" }).end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((ready) => {
        server.listen(0, "127.0.0.1", ready);
    });
    return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

export function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

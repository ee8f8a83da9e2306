// How long the page's main thread goes without answering the user, on a slow
// machine: in Chromium with the CPU slowed four times (DevTools' throttling,
// as on a modest phone), the longest task (the browser's "longtask" entries)
// from the choice of the VNS, after options 1 and 2 on the shipped instance,
// to the final block and menu in the terminal, and how long after the
// search's end those came; then, at full speed, the longest task during a
// small experiment (4 runs of 0.1 s). Each run in a browser of its own;
// with several sites (an older build, to compare) the runs alternate between
// them. Medians and ranges per site. Chromium alone: Firefox reports no long
// tasks, nor slows its CPU.
//   node bench/page_long_tasks.mjs [RUNS] [SITE...]   (after the preset web; SITE: build/web/site)
import { resolve } from "node:path";
import { CHROMIUM, median, puppeteer, repo, serveSite } from "./serve_site.mjs";

const runs = Number(process.argv[2] ?? 5);
const sites = process.argv.length > 3 ? process.argv.slice(3).map((site) => resolve(site)) : [resolve(repo, "build/web/site")];
const VNS_TITLE = "Melhor solucao encontrada pelo VNS em 20 segundos:";

async function measure(url) {
    const browser = await puppeteer.launch({ headless: true, ...CHROMIUM });
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 1280, height: 1000 });
        await page.evaluateOnNewDocument(() => {
            window.longTasks = [];
            new PerformanceObserver((list) => {
                window.longTasks.push(...list.getEntries().map((task) => ({ start: task.startTime, duration: task.duration })));
            }).observe({ entryTypes: ["longtask"] });
        });
        await page.goto(url);
        const waiting = () => page.waitForSelector('body[data-state="waiting"]', { timeout: 60000 });
        const longest = (from, to = Infinity) => page.evaluate((t, end) => window.longTasks
            .filter((task) => task.start >= t && task.start < end)
            .reduce((most, task) => (task.duration > most.duration ? task : most), { duration: 0, start: t }), from, to);
        await waiting();
        for (const choice of ["1", "2"]) {
            await page.click(`[data-choice="${choice}"]`);
            await waiting();
        }

        await page.emulateCPUThrottling(4);
        // The search's end is when the page shows it in the progress line.
        const start = await page.evaluate(() => {
            window.finishedAt = null;
            const progress = document.getElementById("progress");
            new MutationObserver(() => {
                if (window.finishedAt === null && progress.textContent.endsWith("fim da busca")) {
                    window.finishedAt = performance.now();
                }
            }).observe(progress, { childList: true, characterData: true, subtree: true });
            return performance.now();
        });
        await page.click('[data-choice="3"]');
        await page.waitForFunction(() => window.finishedAt !== null, { timeout: 60000 });
        // Cheap to ask, often: reading the terminal's text is a long task of its own.
        const settled = await (await page.waitForFunction(() => document.body.dataset.state === "waiting" &&
            window.knapsack.page.terminal.settled() && performance.now(), { timeout: 60000, polling: 20 })).jsonValue();
        const shown = await page.evaluate(() => window.knapsack.terminalText());
        if (!shown.includes(VNS_TITLE) || !shown.trimEnd().endsWith("Escolha:")) {
            throw new Error(`the terminal lacks the final block and menu: ${shown.slice(-300)}`);
        }
        const endLate = settled - await page.evaluate(() => window.finishedAt);
        const vns = await longest(start, settled);
        await page.emulateCPUThrottling(1);

        await page.$eval("#experiment-runs", (e) => { e.value = "4"; });
        await page.$eval("#experiment-seconds", (e) => { e.value = "0.1"; });
        const experimentStart = await page.evaluate(() => performance.now());
        await page.click("#experiment-start");
        await page.waitForFunction(() => /concluído/.test(document.getElementById("experiment-status").textContent) &&
            document.getElementById("experiment-table").rows.length === 4, { timeout: 60000 });
        const experiment = await longest(experimentStart);
        return { vns: vns.duration, at: (vns.start - start) / 1000, endLate, experiment: experiment.duration };
    } finally {
        await browser.close();
    }
}

const servers = await Promise.all(sites.map((site) => serveSite(site)));
const results = sites.map(() => []);
for (let k = 0; k < runs; ++k) {
    for (const [s, server] of servers.entries()) {
        const result = await measure(server.url);
        results[s].push(result);
        console.log(`run ${k + 1} ${sites[s]}: longest task during the VNS ${result.vns.toFixed(0)} ms ` +
            `(at ${result.at.toFixed(1)} s), final block ${result.endLate.toFixed(0)} ms after the end; ` +
            `longest during the experiment ${result.experiment.toFixed(0)} ms`);
    }
}
for (const server of servers) {
    server.close();
}
const summary = (values) => `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)} to ${Math.max(...values).toFixed(0)})`;
for (const [s, site] of sites.entries()) {
    console.log(`${site}, medians of ${runs} (range), CPU slowed four times: longest task during the VNS ` +
        `${summary(results[s].map((r) => r.vns))}, final block after the end ${summary(results[s].map((r) => r.endLate))}; ` +
        `at full speed, longest during the experiment ${summary(results[s].map((r) => r.experiment))}`);
}

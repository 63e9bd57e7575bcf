// The browser's program measured, not tested (make bench-web): what a browser downloads, raw and
// compressed as web/serve.py sends it; how long after opening the page the window is drawn, in
// headless chromium on this machine; and how long the longest runs the pages allow take on the
// model in the browser (page 3 at A = 50000, page 4 at expon = 2147483647), which block the page
// while they run, as on the desktop. Ends with a short table.
//
// Usage: node bench-web.mjs [BUILD_FOLDER] [RUNS]   (default: build-web beside web/, 3 runs)
import {spawn} from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = path.resolve(process.argv[2] || path.join(here, "..", "..", "build-web"));
const runs = Number(process.argv[3] || 3);

function serve() {
    return new Promise((resolve, reject) => {
        const server = spawn("python3", [path.join(here, "..", "serve.py"), folder, "--port", "0"],
                             {stdio: ["ignore", "pipe", "inherit"]});
        server.on("error", reject);
        server.stdout.once("data", data => resolve({server, url: String(data).match(/http:\S+/)[0]}));
    });
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

const widgets = page => page.evaluate(() => JSON.parse(window.tavelinLoader.module().tavelinWidgets()));
const widget = async (page, name) => (await widgets(page)).find(w => w.name === name);

// Opens the page; the time from the start of navigation to the first frame after the window shows.
async function open(page, address) {
    await page.goto(address);
    await page.waitForFunction(() => {
        const module = window.tavelinLoader && window.tavelinLoader.module();
        return module && module.tavelinWidgets &&
            JSON.parse(module.tavelinWidgets()).some(w => w.name === "PageControl1");
    }, {timeout: 120000, polling: 20});
    return page.evaluate(() => new Promise(done => requestAnimationFrame(() => done(performance.now()))));
}

// The wall time of a click on Start, at the numbers a link put into the page's fields, until
// `box` has gained a line: the program answers nothing in between. Returns the box's last lines.
async function longRun(browser, address, start, box, shownBoxes) {
    const page = await browser.newPage();
    await open(page, address);
    const count = name => page.evaluate(n => {
        const found = JSON.parse(window.tavelinLoader.module().tavelinWidgets()).find(w => w.name === n);
        return found ? found.text.split("\n").filter(line => line !== "").length : 0;
    }, name);
    // The link's own Start runs as the window shows; the click timed is the next one.
    const before = await count(box);
    const button = await widget(page, start);
    const clicked = await page.evaluate(() => performance.now());
    await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
    await page.waitForFunction((n, lines) => {
        const found = JSON.parse(window.tavelinLoader.module().tavelinWidgets()).find(w => w.name === n);
        return found && found.text.split("\n").filter(line => line !== "").length > lines;
    }, {timeout: 600000, polling: 20}, box, before);
    const done = await page.evaluate(() => performance.now());
    const lines = [];
    for (const name of shownBoxes) {
        const text = (await widget(page, name)).text.split("\n").filter(line => line !== "");
        lines.push(text[text.length - 1]);
    }
    await page.close();
    return {seconds: (done - clicked) / 1000, lines};
}

async function main() {
    const rows = [];
    let compressed = 0;
    for (const name of ["tavelin2_P.wasm", "tavelin2_P.js", "qtloader.js", "index.html", "start.js"]) {
        const bytes = fs.readFileSync(path.join(folder, name));
        const gzip = zlib.gzipSync(bytes, {level: 9}).length;
        compressed += gzip;
        rows.push([name, `${(bytes.length / 1e6).toFixed(2)} MB raw`, `${(gzip / 1e6).toFixed(2)} MB gzip`]);
    }
    rows.push(["downloaded, compressed", "", `${(compressed / 1e6).toFixed(2)} MB`]);

    const {server, url} = await serve();
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
        defaultViewport: {width: 1280, height: 800}});
    try {
        const frames = [];
        for (let i = 0; i < runs; ++i) {
            const page = await browser.newPage();
            frames.push(await open(page, url + "index.html") / 1000);
            await page.close();
        }
        rows.push(["window drawn after opening", `median of ${runs}`,
                   `${median(frames).toFixed(2)} s (${frames.map(f => f.toFixed(2)).join(", ")})`]);
        const page3 = await longRun(browser, url + "index.html?seite=3&a=50000", "Button3", "Memo12",
                                    ["Memo10", "Memo12"]);
        rows.push(["page 3 at A = 50000, Start", "until both times show",
                   `${page3.seconds.toFixed(2)} s (Pascal ${page3.lines[0]}; Assembler ${page3.lines[1]})`]);
        const page4 = await longRun(browser, url + "index.html?seite=4&a=3&b=2147483647", "Button4",
                                    "Memo15", ["Memo15"]);
        rows.push(["page 4 at 3 hoch 2147483647, Start", "until the results show",
                   `${page4.seconds.toFixed(2)} s (${page4.lines[0]})`]);
    } finally {
        await browser.close();
        server.kill();
    }
    const width = column => Math.max(...rows.map(row => row[column].length));
    for (const row of rows)
        console.log(row.map((cell, column) => cell.padEnd(width(column))).join("  "));
}

main().catch(error => {
    console.error(error.stack || error);
    process.exit(1);
});

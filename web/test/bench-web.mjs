// The browser's program measured, not tested (make bench-web): what a browser downloads, raw and
// compressed as web/serve.py sends it; how long after opening the page the window is drawn, in
// headless chromium on this machine; and how long the longest runs the pages allow take on the
// model in the browser (page 3 at A = 50000, page 4 at expon = 2147483647), which block the page
// while they run, as on the desktop; and a click's answer on pages 1, 2 and 4 (see clickAnswer).
// Ends with a short table.
//
// Usage: node bench-web.mjs [BUILD_FOLDER] [RUNS] [DESKTOP_JSON]
//   (default: build-web beside web/, 3 runs). DESKTOP_JSON, Google Benchmark's JSON of the
//   startClick benchmark (bench/startclick.cpp, make bench-click writes it), adds the ratio of
//   each click in the browser to the same click on the desktop. BENCH_WEB_CLICKS clicks per page
//   (default 15); BENCH_WEB_ONLY=clicks leaves out the first frames and the long runs.
import {spawn} from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = path.resolve(process.argv[2] || path.join(here, "..", "..", "build-web"));
const runs = Number(process.argv[3] || 3);
const desktopFile = process.argv[4];
const clicks = Number(process.env.BENCH_WEB_CLICKS || 15);
const onlyClicks = process.env.BENCH_WEB_ONLY === "clicks";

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

// A reading of the widgets (tavelinWidgets) while a long run has given the browser its turn finds
// the program's stack suspended, and emscripten then hands back a promise, not the text: such a
// reading counts as no widgets.
const widgets = page => page.evaluate(() => ((r => typeof r === "string" ? JSON.parse(r) : [])(window.tavelinLoader.module().tavelinWidgets())));
const widget = async (page, name) => (await widgets(page)).find(w => w.name === name);

// Opens the page; the time from the start of navigation to the first frame after the window shows.
async function open(page, address) {
    await page.goto(address);
    await page.waitForFunction(() => {
        const module = window.tavelinLoader && window.tavelinLoader.module();
        return module && module.tavelinWidgets &&
            ((r => typeof r === "string" ? JSON.parse(r) : [])(module.tavelinWidgets())).some(w => w.name === "PageControl1");
    }, {timeout: 120000, polling: 20});
    return page.evaluate(() => new Promise(done => requestAnimationFrame(() => done(performance.now()))));
}

// The wall time of a click on Start, at the numbers a link put into the page's fields, until
// `box` has gained a line: the program answers nothing in between. Returns the box's last lines.
async function longRun(browser, address, start, box, shownBoxes) {
    const page = await browser.newPage();
    await open(page, address);
    const count = name => page.evaluate(n => {
        const found = ((r => typeof r === "string" ? JSON.parse(r) : [])(window.tavelinLoader.module().tavelinWidgets())).find(w => w.name === n);
        return found ? found.text.split("\n").filter(line => line !== "").length : 0;
    }, name);
    // The link's own Start runs as the window shows; the click timed is the next one.
    const before = await count(box);
    const button = await widget(page, start);
    const clicked = await page.evaluate(() => performance.now());
    await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
    await page.waitForFunction((n, lines) => {
        const found = ((r => typeof r === "string" ? JSON.parse(r) : [])(window.tavelinLoader.module().tavelinWidgets())).find(w => w.name === n);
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

// Installed before the program loads: every animation-frame and timer callback the page runs is
// called unchanged, and the ones a click caused are timed. While a click's press or release is
// dispatched, or a callback it caused runs, what that schedules (an animation frame, or a timer
// due at once, as Qt's posted events are) is the click's too. Timers with a delay of their own
// are not counted, as the desktop's processEvents() does not wait for them either.
function timeCallbacks() {
    const click = window.tavelinClick = {counting: false, pending: 0, frames: 0, timers: 0};
    const wrap = (name, kind, due) => {
        const original = window[name].bind(window);
        window[name] = (callback, ...rest) => {
            if (!click.counting || !due(rest) || typeof callback !== "function")
                return original(callback, ...rest);
            ++click.pending;
            return original((...args) => {
                const began = performance.now();
                click.counting = true;
                try {
                    return callback(...args);
                } finally {
                    click.counting = false;
                    click[kind] += performance.now() - began;
                    --click.pending;
                }
            }, ...rest);
        };
    };
    wrap("requestAnimationFrame", "frames", () => true);
    wrap("setTimeout", "timers", rest => !(rest[0] > 0));
    // The press and the release, each from the first listener (the window's, capturing) to the
    // last (the window's, bubbling): the program's own listener on the canvas runs in between.
    for (const type of ["pointerdown", "pointerup"]) {
        window.addEventListener(type, () => {
            if (!click.armed)
                return;
            click.counting = true;
            click[type] = performance.now();
        }, true);
        window.addEventListener(type, () => {
            if (!click.armed)
                return;
            click.counting = false;
            click[type] = performance.now() - click[type];
            if (type === "pointerup") {
                click.armed = false;
                const box = ((r => typeof r === "string" ? JSON.parse(r) : [])(window.tavelinLoader.module().tavelinWidgets()))
                    .find(w => w.name === click.box);
                click.answered = box !== undefined && box.text !== "";
            }
        }, false);
    }
}

// A click's answer: the page opened by a link, which types the numbers and presses Start once;
// then `clicks` times the register-level box `box` is emptied (a mouse click into it, Ctrl+A,
// Delete, outside the time) and Start clicked by the mouse at its place. Timed inside the page,
// not by puppeteer, whose round trips and polling would be most of it:
// "taken" is the press's and the release's dispatch, in which Qt for WebAssembly handles the
// click synchronously (checked: the box shows the result when the release's dispatch ends);
// "drawn" adds the animation frames and zero-delay timers the click caused (Qt draws the
// window in an animation frame and handles its posted events in such timers), without the
// waiting between them. Returns both per click, in milliseconds, and the parts of "drawn": the
// press, the release, the animation frames and the timers.
async function clickAnswer(browser, address, start, box) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeCallbacks);
    await open(page, address);
    const text = name => page.evaluate(n => {
        const found = ((r => typeof r === "string" ? JSON.parse(r) : [])(window.tavelinLoader.module().tavelinWidgets())).find(w => w.name === n);
        return found ? found.text : "";
    }, name);
    await page.waitForFunction(n => ((r => typeof r === "string" ? JSON.parse(r) : [])(window.tavelinLoader.module().tavelinWidgets()))
        .some(w => w.name === n && w.text !== ""), {timeout: 60000, polling: 20}, box);
    const expected = await text(box);
    const button = await widget(page, start);
    const results = await widget(page, box);
    const quiet = () => page.evaluate(() => new Promise((done, failed) => {
        const began = performance.now();
        const wait = () => window.tavelinClick.pending === 0 ? done()
            : performance.now() - began > 30000 ? failed(new Error("the click's callbacks did not end"))
            : setTimeout(wait, 5);
        wait();
    }));
    const taken = [];
    const drawn = [];
    const parts = {pointerdown: [], pointerup: [], frames: [], timers: []};
    for (let i = 0; i < clicks; ++i) {
        await page.mouse.click(results.x + results.width / 2, results.y + results.height / 2);
        await page.keyboard.down("Control");
        await page.keyboard.press("a");
        await page.keyboard.up("Control");
        await page.keyboard.press("Delete");
        await page.waitForFunction(n => ((r => typeof r === "string" ? JSON.parse(r) : [])(window.tavelinLoader.module().tavelinWidgets()))
            .some(w => w.name === n && w.text === ""), {timeout: 10000, polling: 20}, box);
        // The pointer onto the button first: the hover it draws is not the click's.
        await page.mouse.move(button.x + button.width / 2, button.y + button.height / 2);
        await page.evaluate(() => new Promise(done => requestAnimationFrame(() => setTimeout(done, 50))));
        await page.evaluate(name => Object.assign(window.tavelinClick, {
            armed: true, box: name, answered: false, pending: 0, frames: 0, timers: 0}), box);
        await page.mouse.down();
        await page.mouse.up();
        await quiet();
        const click = await page.evaluate(() => window.tavelinClick);
        if (!click.answered)
            throw new Error(`${start}: the box ${box} was still empty when the release's dispatch ended`);
        if (await text(box) !== expected)
            throw new Error(`${start}: the box ${box} shows another result: ${await text(box)}`);
        for (const part of ["pointerdown", "pointerup", "frames", "timers"])
            parts[part].push(click[part]);
        taken.push(click.pointerdown + click.pointerup);
        drawn.push(click.pointerdown + click.pointerup + click.frames + click.timers);
    }
    await page.close();
    return {taken, drawn, parts};
}

// The desktop's figures from Google Benchmark's JSON: per page, the median of "taken"
// (handled_ms) and of "with events" (the manual time), in milliseconds; and whether its register
// level ran on the model.
function desktopClicks(file) {
    const figures = {};
    const scale = {ns: 1e-6, us: 1e-3, ms: 1, s: 1e3};
    const json = JSON.parse(fs.readFileSync(file, "utf8"));
    figures.registerLevel = json.context.register_level || "?";
    for (const run of json.benchmarks) {
        const match = /^startClick\/(\d+)/.exec(run.run_name || run.name);
        if (!match || run.aggregate_name !== "median")
            continue;
        figures[match[1]] = {taken: run.handled_ms, drawn: run.real_time * scale[run.time_unit]};
    }
    return figures;
}

async function openingAndLongRuns(browser, url, rows) {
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
        if (!onlyClicks)
            await openingAndLongRuns(browser, url, rows);
        const desktop = desktopFile ? desktopClicks(desktopFile) : {};
        const range = values => `${Math.min(...values).toFixed(2)}–${Math.max(...values).toFixed(2)}`;
        for (const [number, query, label, start, box] of [
                 [1, "a=300&b=300", "page 1 at 300, 300", "Button1", "Memo4"],
                 [2, "a=40000&b=5", "page 2 at 40000, 5", "Button2", "Memo8"],
                 [4, "a=3&b=4", "page 4 at 3 hoch 4", "Button4", "Memo16"]]) {
            const {taken, drawn, parts} = await clickAnswer(
                browser, `${url}index.html?seite=${number}&${query}`, start, box);
            for (const [what, values, key] of [["taken", taken, "taken"], ["and drawn", drawn, "drawn"]]) {
                const there = desktop[number] && desktop[number][key];
                const versus = there ? `; desktop (${desktop.registerLevel}) ${there.toFixed(3)} ms, ` +
                                       `ratio ${(median(values) / there).toFixed(1)}` : "";
                rows.push([`a click's answer, ${label}, ${what}`, `median of ${clicks}`,
                           `${median(values).toFixed(2)} ms (${range(values)})${versus}`]);
            }
            const part = name => median(parts[name]).toFixed(2);
            rows.push([`  its parts`, "medians", `press ${part("pointerdown")} ms, release ` +
                       `${part("pointerup")} ms, frames ${part("frames")} ms, timers ${part("timers")} ms`]);
        }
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

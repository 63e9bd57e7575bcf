// The browser's program in headless chromium, driven as a pupil drives it: real key presses and
// mouse clicks at the controls' places on the page. What the window shows is read through the
// program's read-only probe (tavelinWidgets, tavelinWindows). Ends with "web: N passed, M failed".
//
// Usage: node test-web.mjs [BUILD_FOLDER]   (default: build-web beside web/)
// CHROMIUM names the browser (default /usr/bin/chromium).
import {spawn} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const folder = path.resolve(process.argv[2] || path.join(here, "..", "..", "build-web"));
let passed = 0, failed = 0;

function check(name, ok, detail) {
    if (ok) {
        ++passed;
        console.log(`ok    ${name}`);
    } else {
        ++failed;
        console.log(`FAIL  ${name}${detail === undefined ? "" : ": " + detail}`);
    }
}

function same(name, actual, expected) {
    const a = JSON.stringify(actual), e = JSON.stringify(expected);
    check(name, a === e, `got ${a}, expected ${e}`);
}

// The server of make serve-web, on a free port.
function serve() {
    return new Promise((resolve, reject) => {
        const server = spawn("python3", [path.join(here, "..", "serve.py"), folder, "--port", "0"],
                             {stdio: ["ignore", "pipe", "inherit"]});
        server.on("error", reject);
        server.on("exit", code => reject(new Error(`the server ended (${code})`)));
        server.stdout.once("data", data => {
            const url = String(data).match(/http:\S+/);
            if (url)
                resolve({server, url: url[0]});
            else
                reject(new Error(`the server said: ${data}`));
        });
    });
}

// The program's snapshot of its window (tavelinWatch), a fresh one: taken after this call.
async function snapshot(page) {
    const seen = await page.evaluate(() => window.tavelinSnapshot.serial);
    await page.waitForFunction(n => window.tavelinSnapshot.serial > n, {timeout: 10000, polling: 20},
                               seen);
    return page.evaluate(() => window.tavelinSnapshot);
}

const probe = {
    async widgets(page) {
        return JSON.parse((await snapshot(page)).widgets);
    },
    async windows(page) {
        return JSON.parse((await snapshot(page)).windows);
    },
    async widget(page, name) {
        const found = (await probe.widgets(page)).find(w => w.name === name);
        if (!found)
            throw new Error(`no visible widget ${name}`);
        return found;
    },
    async lines(page, name) {
        const text = (await probe.widget(page, name)).text;
        return text.split("\n").filter(line => line !== "");
    },
};

// Waits until the named widget is visible and its entry satisfies the test; returns the entry.
async function waitForWidget(page, name, test, seconds = 20) {
    const until = Date.now() + seconds * 1000;
    let last;
    while (Date.now() < until) {
        last = (await probe.widgets(page)).find(w => w.name === name);
        if (last && test(last))
            return last;
    }
    throw new Error(`${name} did not come to the state looked for; last: ${JSON.stringify(last)}`);
}

// Lets the program's event loop run until the page has drawn twice.
async function settle(page) {
    await page.evaluate(() => new Promise(done =>
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 50)))));
}

async function clickAt(page, rect) {
    await page.mouse.click(rect.x + rect.width / 2, rect.y + rect.height / 2);
    await settle(page);
}

// Clicks into the field, selects all of it and types the text, key by key.
async function typeInto(page, name, text) {
    await clickAt(page, await probe.widget(page, name));
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyA");
    await page.keyboard.up("Control");
    await page.keyboard.type(text, {delay: 10});
    await settle(page);
}

async function showPage(page, index) {
    const pages = await probe.widget(page, "PageControl1");
    await clickAt(page, pages.tabs[index]);
}

// Waits for a message box of the program and returns it.
async function messageBox(page) {
    for (let i = 0; i < 100; ++i) {
        const box = (await probe.windows(page)).find(w => w.class === "QMessageBox");
        if (box)
            return box;
        await settle(page);
    }
    return undefined;
}

// The desktop's places: each control's geometry in its parent as the stored layout gives it.
function storedLayout() {
    const form = fs.readFileSync(path.join(here, "..", "..", "ui", "tavelin2.ui"), "utf8");
    const placed = /<widget class="\w+" name="(\w+)">((?:(?!<widget)[\s\S])*?)<property name="geometry">\s*<rect>\s*<x>(-?\d+)<\/x>\s*<y>(-?\d+)<\/y>\s*<width>(\d+)<\/width>\s*<height>(\d+)<\/height>/g;
    const layout = new Map();
    for (const match of form.matchAll(placed))
        layout.set(match[1], match.slice(3, 7).map(Number));
    return layout;
}

// The 47 controls of the four pages, as the page tables name them.
const pageControls = /^(PageControl1|TabSheet[1-4]|Label[1-8]|Button[1-4]|Memo([1-9]|1[0-6])|GroupBox[1-7]|Edit[1-7])$/;

// Opens the program at `address` in `page`, waits for its window and starts its snapshots;
// returns the time of the first frame after the window showed, from the start of navigation.
async function load(page, address, consoleLines = [], problems = []) {
    await page.goto(address);
    // While a run has given the browser its turn, emscripten answers the call with a promise
    // instead of the text: that counts as not shown yet.
    try {
        await page.waitForFunction(() => {
            const module = window.tavelinLoader && window.tavelinLoader.module();
            return module && module.tavelinWidgets &&
                ((r => typeof r === "string" ? JSON.parse(r) : [])(module.tavelinWidgets())).some(w => w.name === "PageControl1");
        }, {timeout: 60000, polling: 50});
    } catch (error) {
        const note = await page.$eval("#status", element => element.textContent);
        throw new Error(`the window did not show; the page says "${note}"; its console:\n`
                        + consoleLines.concat(problems).join("\n"));
    }
    const firstFrame = await page.evaluate(() => new Promise(done =>
        requestAnimationFrame(() => done(performance.now()))));
    await page.evaluate(() => window.tavelinLoader.module().tavelinWatch(40));
    await settle(page);
    return firstFrame;
}

// A second tab with the program opened at `address` (a link), its script errors in `problems`.
async function openLink(browser, address, problems) {
    const tab = await browser.newPage();
    tab.on("pageerror", error => problems.push(String(error)));
    await load(tab, address);
    // The link's click runs once the window shows: wait until its Start has answered.
    await settle(tab);
    return tab;
}

// The browser's downloads go to a folder of their own; `downloaded` waits for the next one.
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "tavelin-web-"));
const seenDownloads = new Set();
async function downloaded(page) {
    for (let i = 0; i < 200; ++i) {
        const done = fs.readdirSync(downloads)
            .filter(name => !name.endsWith(".crdownload") && !seenDownloads.has(name));
        if (done.length > 0) {
            seenDownloads.add(done[0]);
            return {name: done[0], bytes: fs.readFileSync(path.join(downloads, done[0]))};
        }
        await settle(page);
    }
    throw new Error("no download arrived");
}

// What the program put on the clipboard.
async function clipboard(page) {
    return page.evaluate(() => navigator.clipboard.readText());
}

async function keys(page, ...names) {
    for (const name of names.slice(0, -1))
        await page.keyboard.down(name);
    await page.keyboard.press(names[names.length - 1]);
    for (const name of names.slice(0, -1).reverse())
        await page.keyboard.up(name);
    await settle(page);
}

async function main() {
    const {server, url} = await serve();
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
               "--window-size=1280,800"],
        defaultViewport: {width: 1280, height: 800},
    });
    try {
        const origin = new URL(url).origin;
        await browser.defaultBrowserContext().overridePermissions(
            origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
        const page = await browser.newPage();
        const cdp = await browser.target().createCDPSession();
        await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
        const problems = [];
        page.on("pageerror", error => problems.push(String(error)));
        const consoleLines = [];
        page.on("console", message => consoleLines.push(`${message.type()}: ${message.text()}`));

        // The window, drawn: the time from the start of the page's navigation.
        const firstFrame = await load(page, url + "index.html", consoleLines, problems);
        console.log(`web: window drawn ${(firstFrame / 1000).toFixed(2)} s after the page was opened`);
        same("the page's title", await page.title(), "Tavelin 2: Assemblerbefehle");
        const note = await page.$eval("#note", element => getComputedStyle(element).display);
        same("the loading note is gone", note, "none");
        // The window at its own size, as on the desktop, with every control on the page.
        const form = (await probe.windows(page)).find(w => w.name === "TForm1");
        same("the window keeps its size", form && [form.width, form.height], [766, 525]);
        const viewport = page.viewport();
        // Centred on the page: its frame is, so the inside lies lower by half the title bar.
        const middle = w => [w.x + w.width / 2, w.y + w.height / 2];
        const centredOver = (w, over) => Math.abs(middle(w)[0] - over[0]) <= 4 &&
            Math.abs(middle(w)[1] - over[1]) <= 20;
        check("the window is centred on the page",
              form && centredOver(form, [viewport.width / 2, viewport.height / 2]),
              form && `inside at ${form.x},${form.y}`);
        // A window of its own, at its own size: not the whole page, within it.
        const ownSized = w => w.width < viewport.width && w.height < viewport.height && w.x >= 0 &&
            w.y >= 0 && w.x + w.width <= viewport.width && w.y + w.height <= viewport.height;
        const outside = (await probe.widgets(page))
            .filter(w => w.window === "TForm1" && (w.x < 0 || w.y < 0 || w.x + w.width > viewport.width
                                                  || w.y + w.height > viewport.height))
            .map(w => `${w.name} at ${w.x},${w.y} ${w.width}×${w.height}`);
        same("every control of the window lies on the page", outside, []);

        // The layout: each of the 47 controls where the desktop's stored layout puts it in its
        // parent, and each inside its parent on the page; the four pages alike.
        const layout = storedLayout();
        const seen = new Map();
        for (let index = 3; index >= 0; --index) {
            await showPage(page, index);
            for (const w of await probe.widgets(page)) {
                if (w.window === "TForm1" && pageControls.test(w.name))
                    seen.set(w.name, w);
            }
        }
        same("the browser shows the 47 controls of the four pages", seen.size, 47);
        const misplaced = [];
        for (const [name, w] of seen) {
            const parent = seen.get(w.parent) || (await probe.windows(page)).find(f => f.name === w.parent);
            const stored = layout.get(name) || (name.startsWith("TabSheet") ? seen.get("TabSheet1").geometry : undefined);
            if (!stored || JSON.stringify(w.geometry) !== JSON.stringify(stored))
                misplaced.push(`${name} at ${w.geometry}, stored ${stored}`);
            else if (!parent || w.x < parent.x || w.y < parent.y || w.x + w.width > parent.x + parent.width
                     || w.y + w.height > parent.y + parent.height)
                misplaced.push(`${name} outside ${w.parent}`);
        }
        same("every control at the desktop's place", misplaced, []);
        await page.screenshot({path: path.join(folder, "page1-start.png")});

        // Page 1 by real key presses and a click on Start.
        await typeInto(page, "Edit1", "300");
        await typeInto(page, "Edit2", "300");
        same("page 1: the fields hold what was typed",
             [(await probe.widget(page, "Edit1")).text, (await probe.widget(page, "Edit2")).text],
             ["300", "300"]);
        await clickAt(page, await probe.widget(page, "Button1"));
        same("page 1 at 300/300: the high-level results", await probe.lines(page, "Memo2"),
             ["600", "0", "90000", "1", "0"]);
        // In 16-bit registers mul leaves 1 in DX, which div then divides along: 65836 / 300.
        same("page 1 at 300/300: the register-level results", await probe.lines(page, "Memo4"),
             ["600", "0", "24464", "219", "136"]);
        await page.screenshot({path: path.join(folder, "page1-300-300.png")});

        // A field's error: the exception reaches the program's handler, and the modal box waits
        // (asyncify) under the program's own name.
        await typeInto(page, "Edit2", "abc");
        await clickAt(page, await probe.widget(page, "Button1"));
        const box = await messageBox(page);
        check("page 1 with B = abc: the error box shows", box !== undefined);
        if (box) {
            same("the error box's text", box.text, "Division durch Null.");
            same("the error box's title is the program's name", box.title, "tavelin2_P");
            check("the error box at its own size, centred over the window",
                  ownSized(box) && centredOver(box, middle(form)), `${box.geometry}`);
            await page.keyboard.press("Enter");
            await settle(page);
            check("Enter closes the error box",
                  !(await probe.windows(page)).some(w => w.class === "QMessageBox"));
        }
        same("after the error box: B is 1", (await probe.widget(page, "Edit2")).text, "1");

        // Pages 2 and 4 by real key presses and a click on Start.
        await showPage(page, 1);
        await typeInto(page, "Edit3", "40000");
        await typeInto(page, "Edit4", "5");
        await clickAt(page, await probe.widget(page, "Button2"));
        // Unsigned 40000 > 5; as a signed word 40000 is -25536, and jg does not jump.
        same("page 2 at 40000/5: both comparisons",
             [await probe.lines(page, "Memo6"), await probe.lines(page, "Memo8")],
             [["X1 = 1"], ["X1 = 2"]]);
        await showPage(page, 3);
        await typeInto(page, "Edit6", "3");
        await typeInto(page, "Edit7", "4");
        await clickAt(page, await probe.widget(page, "Button4"));
        same("page 4 at 3 hoch 4: both columns",
             [await probe.lines(page, "Memo15"), await probe.lines(page, "Memo16")],
             [["3  hoch  4 =  81"], ["3", "4", "3  hoch  4 =  81"]]);
        await page.screenshot({path: path.join(folder, "page4-3-4.png")});

        // Stepping page 4's listing with the keys: F10 on, Umschalt+F10 back, Strg+F10 to the end.
        const counter = async () => {
            const text = (await probe.widget(page, "StepCounter4")).text;
            const [, step, of] = text.match(/^Schritt (\d+) von (\d+)$/) || [];
            return [Number(step), Number(of)];
        };
        await keys(page, "F10");
        const [afterOne, steps] = await counter();
        await keys(page, "F10");
        const [afterTwo] = await counter();
        await keys(page, "Shift", "F10");
        const [backOne] = await counter();
        await keys(page, "Control", "F10");
        const [atEnd] = await counter();
        same("page 4: F10, F10, Umschalt+F10, Strg+F10 step 1, 2, 1 and to the end",
             [afterOne, afterTwo, backOne, atEnd], [1, 2, 1, steps]);
        check("page 4's listing takes more than two steps", steps > 2, steps);

        // The worksheet of page 4 as downloads: the PDF (also what printing gives) and the CSV,
        // whose trace table has a row for each step of the panel and ends with erg's 81.
        await keys(page, "Control", "KeyP");
        await waitForWidget(page, "WorksheetPdf", w => w.enabled);
        await keys(page, "Enter");
        const pdf = await downloaded(page);
        check("the worksheet as a PDF download",
              pdf.name.endsWith(".pdf") && pdf.bytes.subarray(0, 5).toString() === "%PDF-",
              pdf.name);
        const downloadNote = (await probe.widget(page, "StepState4")).text;
        check("the panel names the worksheet's download",
              downloadNote === "Der Browser lädt das Arbeitsblatt als „" + pdf.name + "“ herunter oder "
              + "fragt, wohin er es speichern soll. Drucken kann man es dann mit einem PDF-Betrachter.",
              downloadNote);
        // Closed, the dialog gives the keys back to the window: F10 steps, Strg+P opens it again.
        await keys(page, "Shift", "F10");
        same("after the dialog the window's keys answer", await counter(), [steps - 1, steps]);
        await keys(page, "Control", "KeyP");
        await clickAt(page, await waitForWidget(page, "WorksheetCsv", w => w.enabled));
        await keys(page, "Enter");
        const csv = await downloaded(page);
        const rows = csv.bytes.toString("utf8").split(/\r?\n/).filter(line => line !== "");
        const eax = rows[0].split(";").indexOf("EAX");
        same("the worksheet as a CSV download: a row per step, the last EAX the result",
             [csv.name.endsWith(".csv"), rows.length - 1, rows[rows.length - 1].split(";")[eax]],
             [true, steps, "81"]);

        // "Link kopieren" copies the link of what is on screen; the link opens the same.
        await clickAt(page, await probe.widget(page, "LinkButton4"));
        const pageLink = await clipboard(page);
        same("page 4: the copied link", pageLink, url + "index.html?seite=4&a=3&b=4");
        check("page 4: the panel says the link is copied",
              (await probe.widget(page, "StepState4")).text.startsWith("Der Link ist kopiert"));
        const linked = await openLink(browser, pageLink, problems);
        const boxes = ["Edit6", "Edit7", "Memo15", "Memo16"];
        same("the copied link opens page 4 with its numbers, Started",
             await Promise.all(boxes.map(async name => (await probe.widget(linked, name)).text)),
             await Promise.all(boxes.map(async name => (await probe.widget(page, name)).text)));
        await linked.close();
        // A field longer than a link's field may be: opened, the link would lose it, so it is
        // not copied, and the panel says why.
        await typeInto(page, "Edit7", "1".repeat(33));
        await clickAt(page, await probe.widget(page, "LinkButton4"));
        const refused = (await probe.widget(page, "StepState4")).text;
        same("page 4: a link that would lose a field is not copied",
             [refused.startsWith("Der Link wurde nicht kopiert"), refused.includes("„b“ ist länger als 32 Zeichen"),
              await clipboard(page)],
             [true, true, pageLink]);
        await typeInto(page, "Edit7", "4");

        // A link written by hand, with numbers, and one with faults.
        const typedLink = await openLink(browser, url + "index.html?seite=2&a=40000&b=5", problems);
        same("?seite=2&a=40000&b=5 opens page 2 with its numbers, Started",
             [(await probe.widget(typedLink, "Edit3")).text, (await probe.widget(typedLink, "Edit4")).text,
              await probe.lines(typedLink, "Memo6"), await probe.lines(typedLink, "Memo8")],
             ["40000", "5", ["X1 = 1"], ["X1 = 2"]]);
        await typedLink.close();
        const badLink = await openLink(browser, url + "index.html?seite=3&a=100&b=5&c=%3Cb%3E",
                                       problems);
        const times = await probe.lines(badLink, "Memo10");
        same("a link with faults: the page and the field it has, Started",
             [(await probe.widget(badLink, "Edit5")).text, /^msec = \d+$/.test(times[times.length - 1])],
             ["100", true]);
        same("a link with faults: the panel names what was left out",
             (await probe.widget(badLink, "StepState3")).text,
             "Die Angabe „c“ kennt das Programm nicht (es kennt nur „seite“, „a“, „b“ und "
             + "„fassung“, kleingeschrieben); sie wird übergangen. Seite 3 hat kein Eingabefeld für „b“; "
             + "die Angabe „b“ wird übergangen.");
        // Page 3 in the browser: the register-level time is the model's, and the page says so.
        await keys(badLink, "F10");
        const modelNote = (await probe.widget(badLink, "StepNote3")).text;
        check("page 3 says its register-level time is the model's",
              modelNote.includes("Für die Zeitmessung der Assembler-Spalte läuft darum ein "
                                 + "Ersatzprogramm in WebAssembly"), modelNote);
        await badLink.close();
        await page.bringToFront();

        // Page 3: A above 50000 is refused in a box.
        await showPage(page, 2);
        await typeInto(page, "Edit5", "50001");
        await clickAt(page, await probe.widget(page, "Button3"));
        const tooLarge = await messageBox(page);
        same("page 3 at 50001: the error box's text", tooLarge && tooLarge.text,
             "A darf höchstens 50000 sein.");
        if (tooLarge) {
            await page.keyboard.press("Enter");
            await settle(page);
        }
        // Long runs give the browser its turns: the page is drawn and the program answers while
        // they run (a fresh snapshot needs the program's timers), and a second Start and a key
        // given meanwhile are dropped.
        // `box` gains its line at the run's end; `keyField` is the field the click gives the
        // focus, where the key would go.
        const longRun = async (field, text, button, state, box, keyField) => {
            await typeInto(page, field, text);
            const before = (await probe.lines(page, box)).length;
            const start = await probe.widget(page, button);
            await page.mouse.click(start.x + start.width / 2, start.y + start.height / 2);
            const during = (await probe.widget(page, state)).text;
            await page.mouse.click(start.x + start.width / 2, start.y + start.height / 2);
            await page.keyboard.press("Digit7");
            await waitForWidget(page, box, w => w.text.split("\n").filter(l => l !== "").length > before,
                                120);
            // A second run started by the dropped click would say so now.
            await new Promise(done => setTimeout(done, 1000));
            const after = (await probe.widgets(page)).find(w => w.name === state);
            return {during, again: after !== undefined && after.text.startsWith("Rechnet"),
                    added: (await probe.lines(page, box)).length - before,
                    field: (await probe.widget(page, keyField)).text, lines: await probe.lines(page, box)};
        };
        const page3Run = await longRun("Edit5", "50000", "Button3", "StepState3", "Memo12", "Edit5");
        check("page 3 at 50000: the page answers while the loops run",
              page3Run.during.startsWith("Rechnet"), page3Run.during);
        same("page 3 at 50000: one time line, the second Start and the key given meanwhile dropped",
             [page3Run.added, page3Run.again, page3Run.field,
              /^msec = \d+$/.test(page3Run.lines[page3Run.lines.length - 1])],
             [1, false, "50000", true]);
        await showPage(page, 3);
        const page4Run = await longRun("Edit7", "2147483647", "Button4", "StepState4", "Memo15", "Edit6");
        check("page 4 at 3 hoch 2147483647: the page answers while the loop runs",
              page4Run.during.startsWith("Rechnet"), page4Run.during);
        same("page 4 at 3 hoch 2147483647: one result, both columns alike, the key dropped",
             [page4Run.added, page4Run.again, page4Run.field, page4Run.lines[page4Run.lines.length - 1],
              (await probe.lines(page, "Memo16")).slice(-1)[0]],
             [1, false, "3", "3  hoch  2147483647 =  -1431655765", "3  hoch  2147483647 =  -1431655765"]);

        // The own version (Strg+Umschalt+E): the page's listing agrees with the Pascal column; an endless
        // listing runs in slices between the browser's own work, and Abbrechen ends it.
        await showPage(page, 0);
        await page.keyboard.down("Control");
        await page.keyboard.down("Shift");
        await page.keyboard.press("KeyE");
        await page.keyboard.up("Shift");
        await page.keyboard.up("Control");
        await waitForWidget(page, "OwnCalculate", w => w.enabled);
        const ownWindow = (await probe.windows(page)).find(w => w.class === "OwnVersionWindow");
        check("the own-version window at its own size, on the page",
              ownWindow && ownSized(ownWindow), ownWindow && `${ownWindow.geometry}`);
        await clickAt(page, await probe.widget(page, "OwnCalculate"));
        const numbers = await waitForWidget(page, "OwnNumbers", w => w.text !== "");
        check("own version of page 1: Rechnen agrees with the Pascal column",
              numbers.text.endsWith("Alle Ergebnisse sind gleich."), numbers.text);
        const endless = "asm\nmov ebx, 0\n@1:\ninc ebx\nxor eax, ebx\njmp @1\nend";
        await typeInto(page, "OwnEditor", endless);
        await clickAt(page, await probe.widget(page, "OwnCalculate"));
        const stepsOf = w => Number((w.text.match(/^(\d+) Schritte$/) || [])[1] || 0);
        const first = await waitForWidget(page, "OwnProgress", w => stepsOf(w) > 0);
        const later = await waitForWidget(page, "OwnProgress", w => stepsOf(w) > stepsOf(first));
        check("an endless own version runs on while the page answers",
              stepsOf(later) > stepsOf(first), `${first.text}, then ${later.text}`);
        await clickAt(page, await probe.widget(page, "OwnCancel"));
        const idle = await waitForWidget(page, "OwnCalculate", w => w.enabled);
        check("Abbrechen ends the endless run", idle.enabled);
        same("a cancelled run leaves the window as it was",
             (await probe.widget(page, "OwnNumbers")).text, numbers.text);
        await page.screenshot({path: path.join(folder, "own-version.png")});

        // The own version's "Link kopieren": the link opens page 1 and the own version's text.
        const ownText = (await probe.widget(page, "OwnEditor")).text;
        await clickAt(page, await probe.widget(page, "OwnLink"));
        const ownLink = await clipboard(page);
        check("the own version's link carries its text packed",
              /^[^#]*\?seite=1&a=300&b=1&fassung=[A-Za-z0-9_-]+$/.test(ownLink), ownLink);
        const ownLinked = await openLink(browser, ownLink, problems);
        const opened = await waitForWidget(ownLinked, "OwnEditor", w => w.text !== "");
        same("the own version's link opens the own version with its text", opened.text, ownText);
        same("... and not run", (await probe.widget(ownLinked, "OwnNumbers")).text,
             "Noch nicht gerechnet.");
        await ownLinked.screenshot({path: path.join(folder, "own-version-link.png")});
        await ownLinked.close();

        // Öffnen … takes the browser's file picker, Speichern … gives a download.
        const asm = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "tavelin-asm-")), "abgabe.asm");
        const asmText = "; Abgabe\nxor eax, eax\nmov ax, A\nadd ax, B\nmov x1, ax\n";
        fs.writeFileSync(asm, asmText);
        await page.bringToFront();
        const [chooser] = await Promise.all([
            page.waitForFileChooser({timeout: 10000}),
            clickAt(page, await probe.widget(page, "OwnOpen"))]);
        await chooser.accept([asm]);
        const read = await waitForWidget(page, "OwnEditor", w => w.text.startsWith("; Abgabe"));
        same("Öffnen … reads the file the browser's picker gave", read.text, asmText);
        await clickAt(page, await probe.widget(page, "OwnSave"));
        const saved = await downloaded(page);
        same("Speichern … gives the text as a download",
             [saved.name, saved.bytes.toString("utf8")], ["eigene-fassung-seite-1.asm", asmText]);

        same("no script errors on the page", problems, []);

        // A browser without WebAssembly gets a plain message instead of the program.
        const bare = await browser.newPage();
        await bare.evaluateOnNewDocument(() => { delete window.WebAssembly; });
        await bare.goto(url + "index.html");
        const said = await bare.$eval("#status", element => element.textContent);
        check("without WebAssembly: a plain German message",
              said.startsWith("Dieser Browser kann kein WebAssembly ausführen"), said);
    } finally {
        await browser.close();
        server.kill();
    }
}

main().catch(error => {
    ++failed;
    console.log(`FAIL  the run: ${error.stack || error}`);
}).finally(() => {
    console.log(`web: ${passed} passed, ${failed} failed`);
    process.exit(failed === 0 ? 0 : 1);
});

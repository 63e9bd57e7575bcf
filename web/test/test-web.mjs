// The browser's program in headless chromium, driven as a pupil drives it: real key presses and
// mouse clicks at the controls' places on the page. What the window shows is read through the
// program's read-only probe (tavelinWidgets, tavelinWindows). Ends with "web: N passed, M failed".
//
// Usage: node test-web.mjs [BUILD_FOLDER]   (default: build-web beside web/)
// CHROMIUM names the browser (default /usr/bin/chromium).
import {spawn} from "node:child_process";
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
        const page = await browser.newPage();
        const problems = [];
        page.on("pageerror", error => problems.push(String(error)));
        const consoleLines = [];
        page.on("console", message => consoleLines.push(`${message.type()}: ${message.text()}`));

        // The window, drawn: the time from the start of the page's navigation.
        await page.goto(url + "index.html");
        try {
            await page.waitForFunction(() => {
                const module = window.tavelinLoader && window.tavelinLoader.module();
                return module && module.tavelinWidgets &&
                    JSON.parse(module.tavelinWidgets()).some(w => w.name === "Button1");
            }, {timeout: 60000, polling: 50});
        } catch (error) {
            const note = await page.$eval("#status", element => element.textContent);
            throw new Error(`the window did not show; the page says "${note}"; its console:\n`
                            + consoleLines.concat(problems).join("\n"));
        }
        const firstFrame = await page.evaluate(() => new Promise(done =>
            requestAnimationFrame(() => done(performance.now()))));
        await page.evaluate(() => window.tavelinLoader.module().tavelinWatch(40));
        console.log(`web: window drawn ${(firstFrame / 1000).toFixed(2)} s after the page was opened`);
        same("the page's title", await page.title(), "Tavelin 2: Assemblerbefehle");
        const note = await page.$eval("#note", element => getComputedStyle(element).display);
        same("the loading note is gone", note, "none");
        // The window at its own size, as on the desktop, with every control on the page.
        const form = (await probe.windows(page)).find(w => w.name === "TForm1");
        same("the window keeps its size", form && [form.width, form.height], [766, 525]);
        const viewport = page.viewport();
        const outside = (await probe.widgets(page))
            .filter(w => w.window === "TForm1" && (w.x < 0 || w.y < 0 || w.x + w.width > viewport.width
                                                  || w.y + w.height > viewport.height))
            .map(w => `${w.name} at ${w.x},${w.y} ${w.width}×${w.height}`);
        same("every control of the window lies on the page", outside, []);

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
            await page.keyboard.press("Enter");
            await settle(page);
            check("Enter closes the error box",
                  !(await probe.windows(page)).some(w => w.class === "QMessageBox"));
        }
        same("after the error box: B is 1", (await probe.widget(page, "Edit2")).text, "1");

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
        // The own version (Strg+Umschalt+E): the page's listing agrees with the Pascal column; an endless
        // listing runs in slices between the browser's own work, and Abbrechen ends it.
        await showPage(page, 0);
        await page.keyboard.down("Control");
        await page.keyboard.down("Shift");
        await page.keyboard.press("KeyE");
        await page.keyboard.up("Shift");
        await page.keyboard.up("Control");
        await waitForWidget(page, "OwnCalculate", w => w.enabled);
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

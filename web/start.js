// Loads the program into the page: a note with the loading's progress until the window shows,
// a plain message where the browser lacks what the program needs. Texts from outside (an error's
// wording) are shown as text, never as markup.
"use strict";

(function () {
    const note = document.getElementById("note");
    const status = document.getElementById("status");
    const progress = document.getElementById("progress");
    const canvas = document.getElementById("qtcanvas");
    const program = "tavelin2_P";

    function say(text) {
        status.textContent = text;
    }

    function megabytes(bytes) {
        return (bytes / 1e6).toLocaleString("de-DE", {minimumFractionDigits: 1, maximumFractionDigits: 1});
    }

    function fail(text) {
        progress.hidden = true;
        canvas.style.display = "none";
        note.style.display = "block";
        say(text);
    }

    if (typeof WebAssembly !== "object" || typeof QtLoader !== "function") {
        fail("Dieser Browser kann kein WebAssembly ausführen, und ohne WebAssembly läuft Tavelin 2 "
             + "nicht im Browser. Jeder aktuelle Browser (Firefox, Chrome, Edge, Safari) kann es.");
        return;
    }

    // The program's download, counted as it arrives. Served compressed, its length is not known
    // in advance; then the note counts megabytes only.
    const plainFetch = window.fetch.bind(window);
    window.fetch = function (resource, options) {
        const answer = plainFetch(resource, options);
        if (!String(resource).endsWith(".wasm"))
            return answer;
        return answer.then(function (response) {
            if (!response.ok || !response.body)
                return response;
            const compressed = response.headers.get("Content-Encoding");
            const total = compressed ? 0 : Number(response.headers.get("Content-Length")) || 0;
            if (total > 0)
                progress.max = total;
            let received = 0;
            const reader = response.body.getReader();
            const counted = new ReadableStream({
                pull: function (controller) {
                    return reader.read().then(function (part) {
                        if (part.done) {
                            controller.close();
                            return;
                        }
                        received += part.value.byteLength;
                        if (total > 0) {
                            progress.value = received;
                            say("Das Programm wird geladen … " + megabytes(received) + " von "
                                + megabytes(total) + " MB");
                        } else {
                            say("Das Programm wird geladen … " + megabytes(received) + " MB");
                        }
                        controller.enqueue(part.value);
                    });
                }
            });
            return new Response(counted, {
                status: response.status,
                statusText: response.statusText,
                headers: {"Content-Type": "application/wasm"}
            });
        });
    };

    let shown = false;
    const loader = QtLoader({
        canvasElements: [canvas],
        showLoader: function (state) {
            if (state === "Compiling")
                say("Das Programm wird übersetzt …");
        },
        showError: function (text) {
            fail("Das Programm konnte nicht geladen werden: " + text);
        },
        showExit: function () {
            if (!loader.crashed)
                return;
            fail("Das Programm ist abgebrochen" + (loader.exitText ? ": " + loader.exitText : "")
                 + ". Lädt man die Seite neu, startet es wieder.");
        },
        showCanvas: function () {
            if (shown)
                return;
            shown = true;
            note.style.display = "none";
            canvas.style.display = "block";
            window.tavelinShownAt = performance.now();
        },
    });
    if (!loader.webGLSupported) {
        fail("Dieser Browser zeichnet kein WebGL, und ohne WebGL kann Tavelin 2 sein Fenster nicht "
             + "zeichnen. In den Einstellungen des Browsers heißt es oft „Hardwarebeschleunigung“.");
        return;
    }
    window.tavelinLoader = loader;
    loader.loadEmscriptenModule(program);
})();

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

    if (typeof WebAssembly !== "object") {
        fail("Dieser Browser kann kein WebAssembly ausführen, und ohne WebAssembly läuft Tavelin 2 "
             + "nicht im Browser. Jeder aktuelle Browser (Firefox, Chrome, Edge, Safari) kann es, "
             + "wenn es nicht in seinen Einstellungen ausgeschaltet ist.");
        return;
    }
    if (typeof QtLoader !== "function") {
        fail("Eine Datei des Programms (qtloader.js) fehlt auf dem Server. Bitte der Lehrkraft "
             + "Bescheid sagen.");
        return;
    }
    if (location.protocol === "file:") {
        fail("Diese Seite wurde als Datei geöffnet. Tavelin 2 läuft im Browser nur, wenn die Seite "
             + "von einem Webserver kommt.");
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
                            say("Das Programm wird gestartet …");
                            controller.close();
                            return;
                        }
                        received += part.value.byteLength;
                        if (total > 0) {
                            progress.value = received;
                            say("Das Programm wird geladen: " + megabytes(received) + " von "
                                + megabytes(total) + " MB …");
                        } else {
                            say("Das Programm wird geladen: " + megabytes(received) + " MB …");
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
            fail("Das Programm konnte nicht geladen werden (Meldung des Browsers: " + text + ").");
        },
        showExit: function () {
            if (!loader.crashed)
                return;
            const said = loader.exitText ? " (Meldung des Browsers: " + loader.exitText + ")" : "";
            if (!shown) // the download or the start failed
                fail("Das Programm konnte nicht geladen werden" + said + ".");
            else
                fail("Das Programm ist abgestürzt" + said + ". Lädt man die Seite neu, startet es "
                     + "wieder; was nur im Programm stand (Eingaben, eine nicht gespeicherte "
                     + "eigene Fassung), ist verloren.");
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
        fail("In diesem Browser ist WebGL nicht verfügbar oder ausgeschaltet, und ohne WebGL kann "
             + "Tavelin 2 sein Fenster nicht zeichnen. Oft hilft es, in den Einstellungen des "
             + "Browsers die „Hardwarebeschleunigung“ (bei Chrome „Grafikbeschleunigung“) "
             + "einzuschalten.");
        return;
    }
    window.tavelinLoader = loader;
    loader.loadEmscriptenModule(program);
})();

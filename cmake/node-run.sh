#!/bin/sh
# Runs a program that emscripten built for node (the logic's suite of make test-web-logic).
# node 18 and later have a fetch of their own, which emscripten's runtime takes for a browser's.
exec node --no-experimental-fetch "$@"

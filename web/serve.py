#!/usr/bin/env python3
"""Serves the browser's program (build-web/) on localhost, as a school's web server would: the
.wasm as application/wasm, the files compressed (gzip) for a browser that accepts it.

Usage: web/serve.py [FOLDER] [--port N]    (default: build-web beside this folder, port 8080)
Prints "serving http://127.0.0.1:N/" once it listens; --port 0 takes a free port."""

import argparse
import functools
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".svg": "image/svg+xml", ".json": "application/json"}
COMPRESSED = {".wasm", ".js", ".html", ".svg", ".json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    cache = {}  # path -> (modification time, gzip bytes)

    def log_message(self, format, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        extension = os.path.splitext(path)[1]
        if (extension not in COMPRESSED or not os.path.isfile(path)
                or "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        stamp = os.stat(path).st_mtime_ns
        cached = self.cache.get(path)
        if cached is None or cached[0] != stamp:
            with open(path, "rb") as file:
                cached = (stamp, gzip.compress(file.read(), 6))
            self.cache[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return _Body(body)


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *args):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser()
    default = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "build-web")
    parser.add_argument("folder", nargs="?", default=default)
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"{args.folder} holds no index.html: make web first")
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

"""A loopback HTTP server for the tests of downloads.

Serves the files of --root on 127.0.0.1 on a port the system picks and
prints "PORT <n>" once it accepts connections. It stops when its standard
input closes.

  GET /<path>          the file --root/<path> (200), or 404 with an HTML page
  GET /never/<any>     answers nothing until the server stops (time-outs)
  GET /big/<n>         n bytes of CSV lines, with a Content-Length
  GET /stream/<n>      n bytes of CSV lines without a length, ending when the
                       connection closes
  GET /trickle/<n>     a Content-Length of n, then one byte a second
  GET /cut/<n>/<path>  the file --root/<path> with its whole Content-Length,
                       but only its first n bytes before the connection
                       closes (an answer cut short)
  HEAD /<path>         the headers of the GET, without the body
  --log FILE           appends each request's path (as sent) to FILE, a HEAD
                       request's as "HEAD <path>"
"""

import argparse
import http.server
import os
import sys
import threading
import time
import urllib.parse

NOT_FOUND = (b"<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>"
             b"<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p>"
             b"</body></html>\n")

stopping = threading.Event()


def make_handler(root, log):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def record(self):
            if log:
                with open(log, "a", encoding="utf-8") as f:
                    prefix = "HEAD " if self.command == "HEAD" else ""
                    f.write(prefix + self.path + "\n")

        def send_body(self, code, body, content_type):
            self.send_response(code)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(body)

        def generated(self, kind, size):
            self.send_response(200)
            self.send_header("Content-Type", "text/csv")
            if kind == "stream":
                self.send_header("Connection", "close")
                self.close_connection = True
            else:
                self.send_header("Content-Length", str(size))
            self.end_headers()
            if self.command == "HEAD":
                return
            try:
                if kind == "trickle":
                    while size > 0 and not stopping.wait(1):
                        self.wfile.write(b"x")
                        self.wfile.flush()
                        size -= 1
                    return
                line = b"1,1,2026-01-01,maker,subject,text\n"
                block = line * (65536 // len(line))
                while size > 0:
                    part = block[:size]
                    self.wfile.write(part)
                    size -= len(part)
            except OSError:
                pass  # the client gave up, as it should

        def do_HEAD(self):
            self.do_GET()

        def served_file(self, path):
            local = os.path.normpath(os.path.join(root, path.lstrip("/")))
            if not local.startswith(os.path.abspath(root)) or not os.path.isfile(local):
                self.send_body(404, NOT_FOUND, "text/html")
                return None
            with open(local, "rb") as f:
                return f.read()

        def cut(self, sent, path):
            body = self.served_file(path)
            if body is None:
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            if self.command != "HEAD":
                self.wfile.write(body[:sent])

        def do_GET(self):
            self.record()
            path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            if path.startswith("/never/"):
                stopping.wait(600)
                return
            for kind in ("big", "stream", "trickle"):
                if path.startswith("/%s/" % kind):
                    self.generated(kind, int(path.split("/")[2]))
                    return
            if path.startswith("/cut/"):
                _, _, sent, rest = path.split("/", 3)
                self.cut(int(sent), rest)
                return
            body = self.served_file(path)
            if body is not None:
                self.send_body(200, body, "application/octet-stream")

    return Handler


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--log")
    args = p.parse_args()
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), make_handler(os.path.abspath(args.root), args.log))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    while sys.stdin.buffer.read1(4096):
        pass
    stopping.set()
    server.shutdown()


if __name__ == "__main__":
    main()

# A small HTTP server for the HTTP client's tests. Listens on 127.0.0.1 on a
# free port, prints "PORT <n>" on its first line, and stops by itself after a
# time limit so that it never outlives its test.
import http.server
import os
import sys
import threading
import time
import urllib.parse

LIFETIME_SECONDS = 120


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        if url.path == "/hello":
            self.reply(200, b"hello world", [("Content-Type", "Text/Plain; charset=utf-8"), ("X-Test", "yes")])
        elif url.path == "/file":
            disposition = query.get("cd", ['attachment; filename="report.csv"'])[0]
            self.reply(200, b"a,b\n1,2\n", [("Content-Type", "text/csv"), ("Content-Disposition", disposition)])
        elif url.path == "/big":
            size = 2000000
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            chunk = bytes(range(256)) * 256
            sent = 0
            try:
                while sent < size:
                    part = chunk[: min(len(chunk), size - sent)]
                    self.wfile.write(part)
                    sent += len(part)
                    time.sleep(0.002)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif url.path == "/slow":
            time.sleep(5)
            self.reply(200, b"late")
        elif url.path == "/redirect":
            self.reply(302, b"", [("Location", "/hello")])
        elif url.path == "/redirect-file":
            self.reply(302, b"", [("Location", "file:///etc/passwd")])
        else:
            self.reply(404, b"no such page", [("Content-Type", "text/plain")])

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0"))
        return self.rfile.read(length)

    def do_POST(self):
        body = self.read_body()
        echo = (self.headers.get("Content-Type", "") + "\n").encode() + body
        self.reply(200, echo, [("Content-Type", "text/plain")])

    def do_PUT(self):
        body = self.read_body()
        self.reply(201, str(len(body)).encode(), [("Content-Type", "text/plain")])


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT", server.server_address[1], flush=True)
    threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

# A small HTTP server for the HTTP client's tests. Listens on 127.0.0.1 on a
# free port, prints "PORT <n>" on its first line, and stops by itself after a
# time limit so that it never outlives its test.
import http.server
import os
import socket
import socketserver
import sys
import threading
import time
import urllib.parse

LIFETIME_SECONDS = 120


class Handler(http.server.BaseHTTPRequestHandler):
    # Bodies posted to /record, in arrival order.
    recorded = []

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
        elif url.path == "/huge":
            # "size" bytes as fast as they go, for the limits of bodies in memory.
            size = int(query["size"][0])
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(size))
            self.end_headers()
            chunk = bytes(1 << 20)
            try:
                while size > 0:
                    self.wfile.write(chunk[: min(len(chunk), size)])
                    size -= min(len(chunk), size)
            except (BrokenPipeError, ConnectionResetError):
                pass
        elif url.path == "/recorded":
            self.reply(200, str(len(Handler.recorded)).encode(), [("Content-Type", "text/plain")])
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
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        body = self.read_body()
        if url.path == "/redirect-post":
            # 307 keeps the method: a client that follows posts the body again.
            self.reply(307, b"", [("Location", query["location"][0])])
        elif url.path == "/record":
            Handler.recorded.append(body)
            self.reply(200, b"recorded", [("Content-Type", "text/plain")])
        elif url.path == "/big-answer":
            self.reply(200, b"a" * int(query["size"][0]), [("Content-Type", "text/plain")])
        else:
            echo = (self.headers.get("Content-Type", "") + "\n").encode() + body
            self.reply(200, echo, [("Content-Type", "text/plain")])

    def do_PUT(self):
        body = self.read_body()
        self.reply(201, str(len(body)).encode(), [("Content-Type", "text/plain")])


class FtpHandler(socketserver.StreamRequestHandler):
    """Just enough FTP for uploads and downloads in passive mode; files are
    kept in memory, keyed by their path."""

    files = {}

    def send(self, line):
        self.wfile.write((line + "\r\n").encode())

    def handle(self):
        self.send("220 test server")
        passive = None
        cwd = "/"
        while True:
            line = self.rfile.readline()
            if not line:
                break
            command, _, arg = line.decode("latin-1").strip().partition(" ")
            command = command.upper()
            if command == "USER":
                self.send("331 password please")
            elif command == "PASS":
                self.send("230 logged in")
            elif command == "PWD":
                self.send('257 "%s"' % cwd)
            elif command == "CWD":
                cwd = cwd.rstrip("/") + "/" + arg
                self.send("250 ok")
            elif command == "TYPE":
                self.send("200 ok")
            elif command in ("EPSV", "PASV"):
                passive = socket.socket()
                passive.bind(("127.0.0.1", 0))
                passive.listen(1)
                port = passive.getsockname()[1]
                if command == "EPSV":
                    self.send("229 Entering Extended Passive Mode (|||%d|)" % port)
                else:
                    self.send("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (port >> 8, port & 255))
            elif command == "SIZE":
                path = cwd.rstrip("/") + "/" + arg
                if path in self.files:
                    self.send("213 %d" % len(self.files[path]))
                else:
                    self.send("550 no such file")
            elif command in ("STOR", "RETR"):
                path = cwd.rstrip("/") + "/" + arg
                if command == "RETR" and path not in self.files:
                    self.send("550 no such file")
                    continue
                self.send("150 opening data connection")
                passive.settimeout(10)
                data, _ = passive.accept()
                if command == "STOR":
                    chunks = []
                    while True:
                        chunk = data.recv(65536)
                        if not chunk:
                            break
                        chunks.append(chunk)
                    self.files[path] = b"".join(chunks)
                else:
                    data.sendall(self.files[path])
                data.close()
                passive.close()
                self.send("226 transfer complete")
            elif command == "QUIT":
                self.send("221 bye")
                break
            else:
                self.send("502 not implemented")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    ftp = socketserver.ThreadingTCPServer(("127.0.0.1", 0), FtpHandler)
    ftp.daemon_threads = True
    threading.Thread(target=ftp.serve_forever, daemon=True).start()
    print("PORT", server.server_address[1], flush=True)
    print("FTP", ftp.server_address[1], flush=True)
    threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

# An HTTPS server for the application's web requests: serves the files of a
# folder on GET and answers form posts, on 127.0.0.1 with the certificate
# given. Prints "PORT <n>" once listening and stops by itself after a while
# so that it never outlives its test.
#   https_test_server.py <folder> <cert.pem> <key.pem>
import http.server
import os
import plistlib
import ssl
import sys
import threading
import urllib.parse

LIFETIME_SECONDS = 120


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body, kind="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = urllib.parse.parse_qsl(self.rfile.read(length).decode("utf-8"), keep_blank_values=True)
        path = urllib.parse.urlsplit(self.path).path
        if path == "/echo":
            answer = {"Fields": [[k, v] for k, v in form], "Type": self.headers.get("Content-Type", "")}
            self.reply(200, plistlib.dumps(answer), "application/xml")
        elif path == "/array":
            self.reply(200, plistlib.dumps(["a", "b"]), "application/xml")
        elif path == "/html":
            self.reply(200, b"<html><body>Internal error</body></html>", "text/html")
        elif path == "/empty":
            self.reply(200, b"")
        else:
            self.reply(404, b"no such page")


def main():
    folder, cert, key = sys.argv[1], sys.argv[2], sys.argv[3]
    handler = lambda *args, **kw: Handler(*args, directory=folder, **kw)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT", server.server_address[1], flush=True)
    threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

"""An FTP server with explicit TLS for tests: one user whose home is the
folder given, a certificate and key given as files, on a free port of
127.0.0.1 (printed as "PORT n"). With --plain it offers no TLS at all."""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class DataHandler(TLS_DTPHandler):
    # pyftpdlib 1.5.7 stops reading a data connection that is still in its
    # TLS handshake, so a client that starts the handshake before the
    # transfer command loses the connection; keep it readable meanwhile.
    def readable(self):
        if getattr(self, "_ssl_accepting", False):
            return True
        return super().readable()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--user", default="linkuser")
    parser.add_argument("--password", default="ftp pw")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--plain", action="store_true")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")
    if args.plain:
        handler = FTPHandler
    else:
        handler = TLS_FTPHandler
        handler.certfile = args.cert
        handler.keyfile = args.key
        handler.tls_control_required = True
        handler.tls_data_required = True
        handler.dtp_handler = DataHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT", server.socket.getsockname()[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()

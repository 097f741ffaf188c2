"""A loopback HTTPS server for the companion installer tests.

usage: https_server.py CERT KEY ROOT PORTFILE LOGFILE

GET /<mode>/silent/<name> serves ROOT/<name>; each request path is appended to
LOGFILE. Modes: "ok" (with Content-Length), "nolength" (no length, the end of the
body is the end of the connection), "slow" (with length, in ten pieces 80 ms apart),
"missing" (404), "stall" (answers nothing for 30 s), "endless" (no length, the body
never ends), "huge" (announces 2^40 bytes). The chosen port is written to PORTFILE once the server listens.
"""
import http.server
import os
import ssl
import sys
import time

CERT, KEY, ROOT, PORTFILE, LOGFILE = sys.argv[1:6]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def do_GET(self):
        with open(LOGFILE, "a") as log:
            log.write(self.path + "\n")
        parts = self.path.split("/")
        mode = parts[1] if len(parts) > 1 else ""
        if mode == "stall":
            time.sleep(30)
            return
        if mode in ("endless", "huge"):
            self.send_response(200)
            if mode == "huge":
                self.send_header("Content-Length", str(1 << 40))
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b"\0" * 65536)
            except OSError:
                return
        path = os.path.join(ROOT, os.path.basename(self.path))
        if mode == "missing" or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if mode != "nolength":
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if mode == "slow":
            step = max(1, len(data) // 10 + 1)
            for i in range(0, len(data), step):
                self.wfile.write(data[i:i + step])
                self.wfile.flush()
                time.sleep(0.08)
        else:
            self.wfile.write(data)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(CERT, KEY)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(PORTFILE + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(PORTFILE + ".tmp", PORTFILE)
server.serve_forever()

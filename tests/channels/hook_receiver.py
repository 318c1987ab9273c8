#!/usr/bin/python3
"""An HTTPS receiver on loopback for the web hook tests. Prints its port, then keeps each POST it
takes as a numbered file in --out: the request line, the headers, an empty line and the body,
lines ended by CRLF.
--status says what it answers (204 by default), --body what it says in its answer (nothing by default)."""
import argparse, http.server, os, ssl

parser = argparse.ArgumentParser()
parser.add_argument("--cert", required=True)
parser.add_argument("--key", required=True)
parser.add_argument("--out", required=True)
parser.add_argument("--status", type=int, default=204)
parser.add_argument("--body", default="")
args = parser.parse_args()
count = 0


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        global count
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        count += 1
        path = os.path.join(args.out, "%d.http" % count)
        with open(path + ".part", "wb") as f:
            head = self.requestline + "\r\n" + "".join("%s: %s\r\n" % kv for kv in self.headers.items())
            f.write(head.encode() + b"\r\n" + body)
        os.rename(path + ".part", path)
        answer = args.body.encode()
        self.send_response(args.status)
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, *unused):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(args.cert, args.key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()

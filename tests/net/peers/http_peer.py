"""A web server: /ok/NAME answers "content of NAME", /gif/NAME a picture of one pixel whose colour follows the
name, /silent/ accepts and says nothing, /auth/ asks for a login,
/slow/ sends its first bytes at once and the rest after some seconds. Each request is reported as "GET path"."""
import hashlib
import http.server
import threading
import time

from peer import report


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        report("GET", self.path)
        if self.path.startswith("/silent/"):
            time.sleep(120)
            return
        if self.path.startswith("/auth/"):
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="test"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path.startswith("/slow/"):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", "8")
            self.end_headers()
            self.wfile.write(b"slow")
            self.wfile.flush()
            time.sleep(int(self.path.split("/")[2]))
            self.wfile.write(b"done")
            return
        if self.path.startswith("/gif/"):
            colour = hashlib.md5(self.path.encode()).digest()[:3]
            body = (b"GIF89a\x01\x00\x01\x00\x80\x00\x00" + colour +
                    b"\xff\xff\xff,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;")
            self.send_response(200)
            self.send_header("Content-Type", "image/gif")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        if not self.path.startswith("/ok/"):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = ("content of " + self.path[4:]).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 256


server = Server(("127.0.0.1", 0), Handler)
server.daemon_threads = True
report(server.server_address[1])
server.serve_forever()

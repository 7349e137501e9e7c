"""A form handler: it reads each multipart/form-data post and reports "POST path length=announced received=bytes
boundary=ok|bad:DIGITS cookie=COOKIE accept=ACCEPT", then "field NAME VALUE" (a value that is not UTF-8 as "cp949:HEX" or "bytes:HEX") or "file NAME FILENAME TYPE SIZE SHA" for each part in order, then "end".
/status/N answers with status N, anything else with 200."""
import hashlib
import http.server
import re

from peer import report

BOUNDARY = re.compile(rb"^-{27}[0-9a-f]{32}$")


def parts(body, boundary):
    delimiter = b"--" + boundary
    pieces = body.split(b"\r\n" + delimiter)
    # The body starts with the first delimiter itself, without a line end before it.
    first = pieces[0]
    if not first.startswith(delimiter):
        return None
    pieces[0] = first[len(delimiter):]
    if pieces[-1] != b"--\r\n":
        return None
    found = []
    for piece in pieces[:-1]:
        if not piece.startswith(b"\r\n"):
            return None
        head, sep, content = piece[2:].partition(b"\r\n\r\n")
        if not sep:
            return None
        found.append((head.decode("utf-8", "replace"), content))
    return found


def is_cp949(content):
    try:
        content.decode("cp949")
        return True
    except UnicodeDecodeError:
        return False


def quoted(head, key):
    match = re.search(key + r'="([^"]*)"', head)
    return match.group(1) if match else "-"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        boundary = self.headers.get("Content-Type", "").partition("boundary=")[2].encode()
        state = "ok" if BOUNDARY.match(boundary) else "bad"
        report("POST", self.path, "length=%d" % length, "received=%d" % len(body), "boundary=" + state + ":" + boundary.decode("latin-1").lstrip("-"),
               "cookie=" + self.headers.get("Cookie", "-"), "accept=" + self.headers.get("Accept", "-"))
        found = parts(body, boundary)
        for head, content in found or []:
            name = quoted(head, "name")
            if "filename=" in head:
                kind = re.search(r"Content-Type: (.*)", head)
                report("file", name or "-", quoted(head, "filename"), kind.group(1) if kind else "-",
                       len(content), hashlib.sha1(content).hexdigest())
            else:
                try:
                    value = content.decode("utf-8")
                except UnicodeDecodeError:
                    value = "cp949:" + content.hex() if is_cp949(content) else "bytes:" + content.hex()
                report("field", name or "-", value or "-")
        if found is None:
            report("malformed")
        report("end")
        status = int(self.path.split("/")[2]) if self.path.startswith("/status/") else 200
        self.send_response(status)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
report(server.server_address[1])
server.serve_forever()

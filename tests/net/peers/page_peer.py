"""A web server over the folder named by the first argument. Each request is reported as "GET path"."""
import functools
import http.server

from peer import arguments, report


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        report("GET", self.path)
        super().do_GET()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=arguments()[0]))
server.daemon_threads = True
report(server.server_address[1])
server.serve_forever()

"""An FTP server over the folder named by the first argument, for the user "user" with the password "secret" and for
anonymous reading. Each command is reported as "C COMMAND ARG" (a password other than an anonymous one as "C PASS *"); each stored file as
"stored PATH SIZE"."""
import logging
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from peer import arguments, report

root = arguments()[0]


class Handler(FTPHandler):
    def pre_process_command(self, line, cmd, arg):
        # What an anonymous user gives as password is no secret, and is shown.
        secret = cmd == "PASS" and self.username != "anonymous"
        report("C", cmd, "*" if secret else (arg or ""))
        return super().pre_process_command(line, cmd, arg)

    def on_file_received(self, file):
        report("stored", os.path.relpath(file, root).replace(os.sep, "/"), os.path.getsize(file))


logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user("user", "secret", root, perm="elradfmw")
authorizer.add_anonymous(root)
Handler.authorizer = authorizer
Handler.passive_ports = None
server = FTPServer(("127.0.0.1", 0), Handler)
report(server.address[1])
server.serve_forever()

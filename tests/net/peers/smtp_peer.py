"""A mail server that reports every command line as "C line" and the mail text as "MAIL base64-of-text". The
first argument chooses its manner: "login" offers AUTH LOGIN in an EHLO reply sent in two packets, "plain" offers
only AUTH PLAIN, "none" offers nothing and answers AUTH with 504, "close" hangs up after its greeting, "quit"
hangs up instead of answering QUIT and "endless" answers EHLO with continuation lines that never end."""
import base64
import socket
import threading
import time

from peer import report, arguments

manner = arguments()[0]


def serve(connection):
    stream = connection.makefile("rb")

    def say(text):
        connection.sendall(text.encode())

    say("220 test.example ESMTP ready\r\n")
    if manner == "close":
        connection.close()
        return
    while True:
        line = stream.readline()
        if not line:
            return
        command = line.decode("utf-8", "replace").rstrip("\r\n")
        report("C", command)
        verb = command.split(" ")[0].upper()
        if verb == "EHLO":
            if manner == "login":
                say("250-test.example greets you\r\n250-SIZE 100000\r\n")
                time.sleep(0.3)
                say("250-AUTH PLAIN LOGIN\r\n250 HELP\r\n")
            elif manner == "endless":
                try:
                    while True:
                        say("250-" + "x" * 200 + "\r\n")
                except OSError:
                    return
            elif manner == "plain":
                say("250-test.example\r\n250 AUTH PLAIN\r\n")
            else:
                say("250 test.example\r\n")
        elif verb == "AUTH":
            if manner == "none":
                say("504 not offered\r\n")
                continue
            say("334 VXNlcm5hbWU6\r\n")
            report("C", stream.readline().decode().rstrip("\r\n"))
            say("334 UGFzc3dvcmQ6\r\n")
            report("C", stream.readline().decode().rstrip("\r\n"))
            say("235 welcome\r\n")
        elif verb in ("MAIL", "RCPT"):
            say("250 ok\r\n")
        elif verb == "DATA":
            say("354 go on\r\n")
            text = b""
            while True:
                part = stream.readline()
                if not part or part == b".\r\n":
                    break
                text += part
            report("MAIL", base64.b64encode(text).decode())
            say("250 queued\r\n")
        elif verb == "QUIT":
            if manner != "quit":
                say("221 bye\r\n")
            connection.close()
            return
        else:
            say("500 what\r\n")


listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(5)
report(listener.getsockname()[1])
while True:
    client, _ = listener.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()

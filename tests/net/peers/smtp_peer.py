"""A mail server that reports every command line as "C line" (or "S line" once the session is secure) and the mail
text as "MAIL base64-of-text". The first argument chooses its manner: "login" offers AUTH LOGIN in an EHLO reply sent
in two packets, "plain" offers only AUTH PLAIN, "none" offers nothing and answers AUTH with 504, "close" hangs up
after its greeting, "quit" hangs up instead of answering QUIT and "endless" answers EHLO with continuation lines that
never end. "starttls" offers STARTTLS and AUTH PLAIN, and AUTH PLAIN LOGIN once secure, with a certificate for
"localhost" and its key, made for this run or, when a second argument names a folder, kept there for every run that
names it, and reported first as "CERT base64-of-DER"; after the handshake it reports "TLS", or
"TLSFAIL" when the handshake fails. "refusetls" offers STARTTLS and AUTH LOGIN and answers STARTTLS with 454.
"tls" speaks TLS from the first byte, with the same certificate, and offers AUTH LOGIN; a third argument names its
port. "badlogin" offers AUTH LOGIN and refuses the password with 535. "strict" offers nothing, answers MAIL and RCPT
whose address is not in angle brackets with 501, and a mail with an empty header line with 550."""
import base64
import os
import re
import socket
import ssl
import subprocess
import tempfile
import threading
import time

from peer import report, arguments

manner = arguments()[0]
context = None


def make_certificate(folder):
    key, certificate = os.path.join(folder, "key.pem"), os.path.join(folder, "certificate.pem")
    if not os.path.exists(certificate):
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost",
                        "-addext", "extendedKeyUsage=serverAuth", "-keyout", key, "-out", certificate],
                       check=True, capture_output=True)
    server = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.load_cert_chain(certificate, key)
    with open(certificate) as pem:
        der = ssl.PEM_cert_to_DER_cert(pem.read())
    return server, base64.b64encode(der).decode()


def serve(connection):
    stream = connection.makefile("rb")
    secure = False

    def say(text):
        connection.sendall(text.encode())

    if manner == "tls":
        try:
            connection = context.wrap_socket(connection, server_side=True)
        except (OSError, ssl.SSLError) as failure:
            report("TLSFAIL", type(failure).__name__)
            return
        report("TLS")
        stream = connection.makefile("rb")
        secure = True
    say("220 test.example ESMTP ready\r\n")
    if manner == "close":
        connection.close()
        return
    while True:
        line = stream.readline()
        if not line:
            return
        command = line.decode("utf-8", "replace").rstrip("\r\n")
        report("S" if secure else "C", command)
        verb = command.split(" ")[0].upper()
        if verb == "EHLO" and manner in ("starttls", "refusetls"):
            if secure:
                say("250-test.example\r\n250 AUTH PLAIN LOGIN\r\n")
            else:
                say("250-test.example\r\n250-STARTTLS\r\n250 AUTH " + ("PLAIN" if manner == "starttls" else "LOGIN")
                    + "\r\n")
        elif verb == "STARTTLS":
            if manner != "starttls" or secure:
                say("454 not now\r\n")
                continue
            say("220 go ahead\r\n")
            try:
                connection = context.wrap_socket(connection, server_side=True)
            except (OSError, ssl.SSLError) as failure:
                report("TLSFAIL", type(failure).__name__)
                return
            report("TLS")
            stream = connection.makefile("rb")
            secure = True
        elif verb == "EHLO":
            if manner in ("login", "badlogin", "tls"):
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
            report("S" if secure else "C", stream.readline().decode().rstrip("\r\n"))
            say("334 UGFzc3dvcmQ6\r\n")
            report("S" if secure else "C", stream.readline().decode().rstrip("\r\n"))
            say("535 5.7.8 Authentication credentials invalid\r\n" if manner == "badlogin" else "235 welcome\r\n")
        elif verb in ("MAIL", "RCPT"):
            if manner == "strict" and not re.fullmatch(r"(MAIL FROM|RCPT TO):<[^<>\s]+>", command, re.IGNORECASE):
                say("501 5.5.4 syntax: address in <>\r\n")
                continue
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
            headers = text.split(b"\r\n\r\n")[0].split(b"\r\n")
            if manner == "strict" and any(re.fullmatch(rb"[!-9;-~]+:\s*", line) for line in headers):
                say("550 5.6.0 empty header\r\n")
                continue
            say("250 queued\r\n")
        elif verb == "QUIT":
            if manner != "quit":
                say("221 bye\r\n")
            connection.close()
            return
        else:
            say("500 what\r\n")


if manner in ("starttls", "tls"):
    if len(arguments()) > 1:
        context, certificate = make_certificate(arguments()[1])
    else:
        # The key is held in memory once loaded.
        with tempfile.TemporaryDirectory() as scratch:
            context, certificate = make_certificate(scratch)
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    listener.bind(("127.0.0.1", int(arguments()[2]) if len(arguments()) > 2 else 0))
except OSError:
    report(0)
    raise SystemExit
listener.listen(5)
report(listener.getsockname()[1])
if context:
    report("CERT", certificate)
while True:
    client, _ = listener.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()

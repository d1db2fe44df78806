"""A loopback SMTP server for the e-mail tests.

Listens on 127.0.0.1 on a port the system picks, prints "PORT <n>" once it
accepts connections, and writes every message it receives to OUT/<n>.json:
the envelope, whether the session was encrypted, the login used, and the
message as Python's email package reads it (subject, body text, attachments
as base64). It stops when its standard input closes.

  --mode starttls   offers STARTTLS; AUTH only after it
  --mode implicit   TLS from the first byte
  --mode plain      offers no TLS at all
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--mode", choices=["starttls", "implicit", "plain"], required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--out", required=True)
    p.add_argument("--user", default="mailer")
    p.add_argument("--password", default="secret")
    return p.parse_args()


class Handler:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = {}
        for part in message.iter_attachments():
            attachments[part.get_filename()] = base64.b64encode(
                part.get_payload(decode=True)).decode("ascii")
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "encrypted": server.transport.get_extra_info("ssl_object") is not None,
            "login": (session.auth_data.login.decode("utf-8")
                      if isinstance(session.auth_data, LoginPassword) else None),
            "from": str(message["From"]),
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "body": base64.b64encode(body.get_payload(decode=True)).decode("ascii"),
            "attachments": attachments,
        }
        self.count += 1
        path = os.path.join(self.out, "%d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.replace(path + ".tmp", path)
        return "250 Message accepted for delivery"


def main():
    args = parse_args()
    context = None
    if args.mode != "plain":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode()
              and auth_data.password == args.password.encode())
        if ok:
            return AuthResult(success=True, auth_data=auth_data)
        return AuthResult(success=False, handled=False)

    handler = Handler(args.out)

    def factory():
        return SMTP(handler,
                    hostname="localhost",
                    tls_context=context if args.mode == "starttls" else None,
                    require_starttls=args.mode == "starttls",
                    authenticator=authenticator,
                    auth_require_tls=args.mode == "starttls")

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        factory, "127.0.0.1", 0, ssl=context if args.mode == "implicit" else None))
    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)

    stop = asyncio.Event()
    loop.add_reader(sys.stdin.fileno(), lambda: stop.set() if not sys.stdin.buffer.read1(4096) else None)
    loop.run_until_complete(stop.wait())
    server.close()
    loop.run_until_complete(server.wait_closed())


if __name__ == "__main__":
    main()

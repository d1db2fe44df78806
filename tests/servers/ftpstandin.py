"""A loopback FTP server for the tests of uploads and downloads.

One account (--user, --password) whose home folder is --home, with every
right; listens on 127.0.0.1 on a port the system picks and prints
"PORT <n>" once it accepts connections. It stops when its standard input
closes.

  --log FILE   appends each command the clients send to FILE, one a line,
               with the password of PASS replaced by "***"
  --read-only  the account may list and fetch but store nothing
"""

import argparse
import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import ThreadedFTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--home", required=True)
    p.add_argument("--user", default="rodavo")
    p.add_argument("--password", default="secret")
    p.add_argument("--log")
    p.add_argument("--read-only", action="store_true")
    args = p.parse_args()

    logging.disable(logging.CRITICAL)
    authorizer = DummyAuthorizer()
    rights = "elr" if args.read_only else "elradfmwMT"
    authorizer.add_user(args.user, args.password, args.home, perm=rights)

    log_path = args.log

    class Handler(FTPHandler):
        def on_incomplete_file_received(self, file):
            # A broken upload leaves nothing behind, as a real server would
            # keep only a partial file under the name it was sent to.
            pass

        def pre_process_command(self, line, cmd, arg):
            if log_path:
                shown = "PASS ***" if cmd == "PASS" else line
                with open(log_path, "a", encoding="utf-8") as f:
                    f.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.passive_ports = None
    Handler.permit_foreign_addresses = False
    server = ThreadedFTPServer(("127.0.0.1", 0), Handler)

    def watch_stdin():
        while sys.stdin.buffer.read1(4096):
            pass
        server.ioloop.call_later(0, server.close_all)

    threading.Thread(target=watch_stdin, daemon=True).start()
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""A mail server on loopback for the channel tests (aiosmtpd). Prints its port, then keeps each
message it accepts as a numbered .eml file in --out. Modes: ok; refuse (every recipient is refused);
refuse-sender (the sender is refused); refuse-data (every message is refused after its data); busy
(every recipient is put off with a 4xx); drop-once (the first message's connection is closed in the middle of its data); silent (TCP is
accepted and nothing is ever said)."""
import argparse, asyncio, os, socket, ssl, sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

parser = argparse.ArgumentParser()
parser.add_argument("--mode", default="ok")
parser.add_argument("--tls", choices=["implicit", "starttls"], default="implicit")
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--out", required=True)
parser.add_argument("--user", default="")
parser.add_argument("--password", default="")
args = parser.parse_args()


class Handler:
    def __init__(self):
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if args.mode == "refuse-sender":
            return "553 5.7.1 <" + address + ">: sender not owned by you"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if args.mode == "refuse":
            return "550 5.1.1 no such mailbox here"
        if args.mode == "busy":
            return "451 4.3.0 try again later"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if args.mode == "refuse-data":
            return "554 5.7.1 message refused as spam"
        self.count += 1
        path = os.path.join(args.out, "%d.eml" % self.count)
        with open(path + ".part", "wb") as f:
            f.write(b"X-Envelope-From: " + envelope.mail_from.encode() + b"\r\n")
            f.write(b"X-Envelope-To: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
            f.write(b"X-Login: " + getattr(session, "vade_login", b"") + b"\r\n")
            f.write(envelope.original_content)
        os.rename(path + ".part", path)
        return "250 2.0.0 kept"


def authenticate(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.user \
            and auth_data.password.decode() == args.password:
        session.vade_login = auth_data.login
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)


dropped = False


class Receiver(SMTP):
    async def smtp_DATA(self, arg):
        global dropped
        if args.mode == "drop-once" and not dropped and self.envelope.rcpt_tos:
            dropped = True
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            await self._reader.readline()
            self.transport.close()
            return
        await super().smtp_DATA(arg)


async def main():
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    handler = Handler()
    loop = asyncio.get_running_loop()
    if args.mode == "silent":
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        print(listener.getsockname()[1], flush=True)
        held = []
        while True:
            connection, _ = await loop.sock_accept(listener)
            held.append(connection)
    # Over implicit TLS aiosmtpd cannot see the TLS (it was begun before it), so it is told not to ask.
    kwargs = dict(authenticator=authenticate, auth_require_tls=args.tls == "starttls",
                  auth_required=bool(args.user))
    if args.tls == "implicit":
        factory = lambda: Receiver(handler, **kwargs)
        server = await loop.create_server(factory, "127.0.0.1", 0, ssl=context)
    else:
        factory = lambda: Receiver(handler, tls_context=context, require_starttls=True, **kwargs)
        server = await loop.create_server(factory, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


asyncio.run(main())

#!/usr/bin/env python3
"""Opens N TLS connections to 127.0.0.1:PORT, finishes each handshake, sends one request on
each (so the server has been through a whole exchange) and then holds them idle, printing
"ready N" once all are open. Ends on stdin EOF or after a minute.

    idle_tls.py PORT CA_FILE N [REQUEST_BODY]
"""
import socket
import ssl
import sys
import time


def main():
    port, ca, count = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
    body = sys.argv[4].encode() if len(sys.argv) > 4 else b'{"service":"nldate","param":"now"}'
    ctx = ssl.create_default_context(cafile=ca)
    request = (b"POST / HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
               b"Content-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)
    held = []
    for _ in range(count):
        raw = socket.create_connection(("127.0.0.1", port), timeout=10)
        s = ctx.wrap_socket(raw, server_hostname="localhost")
        s.sendall(request)
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = s.recv(4096)
            if not chunk:
                break
            answer += chunk
        held.append(s)
    print(f"ready {len(held)}", flush=True)
    deadline = time.time() + 60
    while time.time() < deadline:
        if sys.stdin.readline() == "":
            break
    for s in held:
        s.close()


if __name__ == "__main__":
    main()

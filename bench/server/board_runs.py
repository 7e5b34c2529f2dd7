#!/usr/bin/env python3
"""Plays N runs through the boards' services, one after another, and prints SubmitRun's
latencies: RunStart, then SubmitRun of REPLAY_FILE (or, without one, a replay the stand-in
verifier reads: "SEED HEIGHT_MM"), and SetName for each account of TOKENS_FILE.

    board_runs.py PORT CA_FILE TOKENS_FILE N [REPLAY_FILE [BOARD [FIRST]]]

BOARD is "all" (default) or "day": with "day" every ticket has the day's seed, so one replay
recorded with it is accepted for every account. FIRST (default 0) is the first line of
TOKENS_FILE to use, so that several of these can run at once on accounts of their own.
REPLAY_FILE "-" means none.

Prints "RESULT submits=N p50_ms=… p99_ms=… max_ms=…" and "LATENCIES ms ms …".
"""
import base64
import json
import ssl
import sys
import time
import http.client


def main():
    port, ca, tokens_file, count = int(sys.argv[1]), sys.argv[2], sys.argv[3], int(sys.argv[4])
    replay_file = sys.argv[5] if len(sys.argv) > 5 and sys.argv[5] != "-" else None
    board = sys.argv[6] if len(sys.argv) > 6 else "all"
    first = int(sys.argv[7]) if len(sys.argv) > 7 else 0
    accounts = [line.split() for line in open(tokens_file) if line.strip()]
    ctx = ssl.create_default_context(cafile=ca)
    conn = http.client.HTTPSConnection("127.0.0.1", port, context=ctx, timeout=300)

    def call(service, param, token):
        body = json.dumps({"service": service, "param": param})
        conn.request("POST", "/", body, {"Authorization": "Bearer " + token,
                                         "Content-Type": "application/x-www-form-urlencoded"})
        r = conn.getresponse()
        return r.status, json.loads(r.read() or b"{}")

    latencies = []
    for i in range(count):
        account, token = accounts[(first + i) % len(accounts)]
        call("SetName", {"googleplayid": account, "name": "Player %d" % i}, token)
        status, start = call("RunStart", {"googleplayid": account, "board": board}, token)
        if status != 200:
            sys.exit("RunStart: %d %s" % (status, start))
        m = start["message"]
        if replay_file:
            replay = open(replay_file, "rb").read()
        else:
            replay = ("%d %d" % (m["seed"], 1000 + (i * 7919) % 100000)).encode()
        t = time.monotonic()
        status, answer = call("SubmitRun", {"googleplayid": account, "ticket": m["ticket"],
                                            "replay": base64.b64encode(replay).decode()}, token)
        latencies.append((time.monotonic() - t) * 1000)
        if status != 200:
            sys.exit("SubmitRun: %d %s" % (status, answer))
    latencies.sort()
    pick = lambda q: latencies[min(len(latencies) - 1, int(q * len(latencies)))]
    print("RESULT submits=%d p50_ms=%.1f p99_ms=%.1f max_ms=%.1f" %
          (len(latencies), pick(0.5), pick(0.99), latencies[-1]))
    print("LATENCIES " + " ".join("%.1f" % ms for ms in latencies))


if __name__ == "__main__":
    main()

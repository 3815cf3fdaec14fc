#!/usr/bin/env python3
"""A stand-in for WiGLE's upload interface on loopback, for the upload tests.

usage: wigle_server.py CERT KEY LOG ANSWER...

Serves HTTPS on 127.0.0.1 at a port of the system's choosing; prints "PORT PID" once it listens.
Each request takes the next ANSWER (the last one repeats): "200", "401", "500" or "slow" (answers
nothing for 30 s). Every request is checked and a line is appended to LOG:
"METHOD PATH AUTH PART-NAME FILE-NAME BYTES FIRST-LINE", AUTH being "ok" when it is Basic tester:s3cret.
"""
import base64
import email.parser
import email.policy
import gzip
import http.server
import json
import os
import ssl
import sys
import time

cert, key, log_file = sys.argv[1:4]
answers = sys.argv[4:]
served = 0
EXPECTED_AUTH = "Basic " + base64.b64encode(b"tester:s3cret").decode()


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        global served
        answer = answers[min(served, len(answers) - 1)]
        served += 1
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + self.headers.get("Content-Type", "").encode() + b"\r\n\r\n" + body)
        part_name, file_name, data = "-", "-", b""
        for part in message.iter_parts() if message.is_multipart() else []:
            part_name = part.get_param("name", header="content-disposition")
            file_name = part.get_filename()
            data = part.get_payload(decode=True)
        if file_name and file_name.endswith(".gz"):
            data = gzip.decompress(data)
        auth = "ok" if self.headers.get("Authorization") == EXPECTED_AUTH else "bad"
        first = data.decode("utf-8", "replace").split("\r\n")[0]
        with open(log_file, "a") as log:
            log.write(f"{self.command} {self.path} {auth} {part_name} {file_name} {len(data)} {first}\n")
            for line in data.decode("utf-8", "replace").split("\r\n")[1:]:
                log.write(f"  {line}\n")
        if answer == "slow":
            time.sleep(30)
            return
        status = int(answer)
        reply = {"success": True, "results": {"transid": f"20240510-{served:05d}"}} if status == 200 else \
            {"success": False, "message": "Invalid API key\x1b[31m" if status == 401 else "Upstream trouble"}
        data = json.dumps(reply).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], os.getpid(), flush=True)
server.serve_forever()

#!/usr/bin/env node
// Stand-in release host: HTTPS on 127.0.0.1 serving the files of one folder as they are (Brotli
// payloads, update feeds, packages), with faults a test asks for by file name. See README.md.

import fs from 'node:fs';
import https from 'node:https';
import path from 'node:path';
import process from 'node:process';

const USAGE =
  'usage: release-server.mjs --root DIR --cert FILE --key FILE [--port N] ' +
  '[--fault NAME=KIND]... [--exit-on-stdin-close]';

function fail(message) {
  process.stderr.write(`release-server: ${message}\n${USAGE}\n`);
  process.exit(2);
}

function parseFault(text) {
  const at = text.indexOf('=');
  if (at <= 0) fail(`--fault needs NAME=KIND: ${text}`);
  const name = text.slice(0, at);
  const fault = text.slice(at + 1);
  const colon = fault.indexOf(':');
  const kind = colon < 0 ? fault : fault.slice(0, colon);
  const arg = colon < 0 ? undefined : fault.slice(colon + 1);
  const count = () => {
    const n = Number(arg ?? 0);
    if (!Number.isInteger(n) || n < 0) fail(`${kind} needs a byte count: ${text}`);
    return n;
  };
  switch (kind) {
    case 'status': {
      const code = Number(arg);
      if (!Number.isInteger(code) || code < 100 || code > 599) fail(`bad status: ${text}`);
      return { name, kind, code };
    }
    case 'reset':
      return { name, kind };
    case 'truncate':
    case 'extra':
    case 'stall':
      return { name, kind, bytes: count() };
    case 'pace':
      return { name, kind, ms: count() };
    case 'header': {
      const sep = (arg ?? '').indexOf(':');
      if (sep <= 0) fail(`header needs NAME:VALUE: ${text}`);
      return { name, kind, header: arg.slice(0, sep), value: arg.slice(sep + 1) };
    }
    default:
      fail(`unknown fault kind: ${text}`);
  }
}

function parseArguments(argv) {
  const options = { port: 0, faults: [], exitOnStdinClose: false };
  for (let i = 0; i < argv.length; i++) {
    const flag = argv[i];
    const value = () => {
      if (i + 1 >= argv.length) fail(`${flag} needs a value`);
      return argv[++i];
    };
    if (flag === '--root') options.root = path.resolve(value());
    else if (flag === '--cert') options.cert = value();
    else if (flag === '--key') options.key = value();
    else if (flag === '--port') options.port = Number(value());
    else if (flag === '--fault') options.faults.push(parseFault(value()));
    else if (flag === '--exit-on-stdin-close') options.exitOnStdinClose = true;
    else fail(`unknown argument: ${flag}`);
  }
  if (!options.root || !options.cert || !options.key) fail('--root, --cert and --key are required');
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535)
    fail('bad --port');
  return options;
}

const options = parseArguments(process.argv.slice(2));
const PACE_PIECE = 512;

function log(record) {
  process.stdout.write(`${JSON.stringify(record)}\n`);
}

// A rule applies to a request whose path below the root, or whose last segment, is its name.
function faultsFor(relative) {
  const last = relative.split('/').pop();
  return options.faults.filter((f) => f.name === relative || f.name === last);
}

function contentType(file) {
  return file.endsWith('.json') ? 'application/json' : 'application/octet-stream';
}

function plain(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

function serve(req, res) {
  log({ event: 'request', method: req.method, path: req.url, headers: req.headers });
  const url = new URL(req.url, 'https://127.0.0.1');
  let relative;
  try {
    relative = decodeURIComponent(url.pathname).replace(/^\/+/, '');
  } catch {
    return plain(res, 400, 'bad path\n');
  }
  const faults = faultsFor(relative);
  const find = (kind) => faults.find((f) => f.kind === kind);

  if (find('reset')) return req.socket.destroy();
  const status = find('status');
  if (status) return plain(res, status.code, `stand-in status ${status.code}\n`);
  if (req.method !== 'GET' && req.method !== 'HEAD') return plain(res, 405, 'GET only\n');

  const file = path.resolve(options.root, relative);
  if (!file.startsWith(options.root + path.sep)) return plain(res, 404, 'not found\n');
  fs.readFile(file, (error, data) => {
    if (error) return plain(res, 404, 'not found\n');
    const headers = { 'Content-Type': contentType(file) };
    for (const f of faults) if (f.kind === 'header') headers[f.header] = f.value;

    const extra = find('extra');
    const body = extra ? Buffer.concat([data, Buffer.alloc(extra.bytes, 0x5a)]) : data;
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') return res.end();

    const truncate = find('truncate');
    const stall = find('stall');
    const pace = find('pace');
    if (truncate) {
      // The head promised the whole file; the connection drops after the first bytes.
      res.write(body.subarray(0, truncate.bytes), () => req.socket.destroy());
    } else if (stall) {
      // Keeps the connection open with nothing more to send until the server ends.
      res.flushHeaders();
      if (stall.bytes > 0) res.write(body.subarray(0, stall.bytes));
    } else if (pace) {
      // The whole file, slowly: one piece every few milliseconds, so progress can be watched.
      res.flushHeaders();
      let offset = 0;
      const next = () => {
        if (res.destroyed) return;
        const piece = body.subarray(offset, offset + PACE_PIECE);
        offset += piece.length;
        if (offset >= body.length) res.end(piece);
        else res.write(piece, () => setTimeout(next, pace.ms));
      };
      next();
    } else {
      res.end(body);
    }
  });
}

const server = https.createServer(
  { cert: fs.readFileSync(options.cert), key: fs.readFileSync(options.key) },
  serve,
);
server.requestTimeout = 0; // a stalled transfer is held as long as the client waits
server.on('error', (error) => {
  if (error.code === 'EADDRINUSE') {
    process.stderr.write(
      `release server: port ${options.port} of 127.0.0.1 is taken, most likely by another stand-in run ` +
        '(scripts/run --stand-ins, or the stand-in tests); close that one and start again\n',
    );
  } else {
    process.stderr.write(`release server: ${error.message}\n`);
  }
  process.exit(3);
});
server.listen(options.port, '127.0.0.1', () => {
  const { port } = server.address();
  log({ event: 'listening', port, url: `https://127.0.0.1:${port}/` });
});

const stop = () => process.exit(0);
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
if (options.exitOnStdinClose) {
  process.stdin.on('end', stop);
  process.stdin.on('close', stop);
  process.stdin.resume();
}

'use strict';
// Reads the terminal emulator on 127.0.0.1 with a client of the terminals' network protocol
// that others wrote, and writes what the client delivered to OUTPUT as JSON:
//   node peer.js CLIENT OPERATION PORT OUTPUT [INPUT]
// CLIENT: node-zklib, zkteco-js (TCP) or zklib (UDP). OPERATION: log, users, or (zkteco-js)
// setusers with INPUT a JSON list of [serial, number, name, password, permission, card].
// Every record is [number, "YYYY-MM-DD HH:MM:SS", first status, second status] (a status the
// client does not deliver is null), every user [serial, permission byte, password, name, card,
// number]. Exit 0 after writing, 2 on an error, 3 at the time limit.
const fs = require('fs');
const dgram = require('dgram');

const [client, operation, portText, output, input] = process.argv.slice(2);
const host = '127.0.0.1';
const port = Number(portText);
const limit = setTimeout(() => {
  console.error('peer: time limit reached');
  process.exit(3);
}, Number(process.env.PEER_LIMIT_MS || 240000));

const two = (n) => String(n).padStart(2, '0');
const stamp = (d) =>
  `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())} ` +
  `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`;
const user = (u) => [u.uid, u.role, u.password, u.name, u.cardno, u.userId ?? u.userid];
const message = (err) => (err ? String(err.message || err) : null);

async function tcpClient(connection) {
  const started = process.hrtime.bigint();
  await connection.createSocket();
  try {
    if (operation === 'log') {
      const r = await connection.getAttendances();
      const records = r.data.map((x) =>
        x.deviceUserId !== undefined
          ? [x.deviceUserId, stamp(x.recordTime), null, null]
          : [x.user_id, stamp(new Date(x.record_time)), x.type, x.state]);
      const seconds = Number(process.hrtime.bigint() - started) / 1e9;
      return { err: message(r.err), seconds, records };
    }
    if (operation === 'users') {
      const r = await connection.getUsers();
      return { err: message(r.err), users: r.data.map(user) };
    }
    if (operation === 'setusers') {
      for (const [serial, number, name, password, role, card] of JSON.parse(input))
        await connection.setUser(serial, number, name, password, role, card);
      return { err: null };
    }
    throw new Error(`unknown operation ${operation}`);
  } finally {
    await connection.disconnect();
  }
}

function freeUdpPort() {
  return new Promise((resolve, reject) => {
    const s = dgram.createSocket('udp4');
    s.once('error', reject);
    s.bind(0, '127.0.0.1', () => {
      const p = s.address().port;
      s.close(() => resolve(p));
    });
  });
}

// The older client takes callbacks.
const call = (zk, method) =>
  new Promise((resolve, reject) => zk[method]((err, data) => (err ? reject(err) : resolve(data))));

async function zklib() {
  const ZKLib = require('zklib');
  const zk = new ZKLib({ ip: host, port, inport: await freeUdpPort(), attendanceParser: 'v6.60' });
  await call(zk, 'connect');
  try {
    if (operation === 'log') {
      const records = (await call(zk, 'getAttendance')).map((a) => [
        String(a.uid), stamp(a.timestamp), a.verificationType, a.inOutStatus]);
      return { err: null, records };
    }
    if (operation === 'users')
      return { err: null, users: (await call(zk, 'getUser')).map(user) };
    throw new Error(`unknown operation ${operation}`);
  } finally {
    await call(zk, 'disconnect').catch(() => {});
  }
}

async function main() {
  if (client === 'node-zklib') {
    const ZKLib = require('node-zklib');
    return tcpClient(new ZKLib(host, port, 20000, 0));
  }
  if (client === 'zkteco-js') {
    const Zkteco = require('zkteco-js');
    return tcpClient(new Zkteco(host, port, 20000));
  }
  if (client === 'zklib')
    return zklib();
  throw new Error(`unknown client ${client}`);
}

main().then(
  (result) => {
    fs.writeFileSync(output, JSON.stringify(result));
    clearTimeout(limit);
    process.exit(0);
  },
  (err) => {
    console.error('peer:', err);
    process.exit(2);
  });

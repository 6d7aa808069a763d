// Runs the reference realtime client through a fixed scenario over a fake
// WebSocket that plays the server, and prints every frame the client sent as
// JSON: {"version", "url", "frames": [...]}. The conformance test runs the same
// scenario with our client and compares the frames.
'use strict'

const fs = require('fs')
const path = require('path')

const pinned = require('./package.json').dependencies['@supabase/realtime-js']
let installed
try {
  installed = require('@supabase/realtime-js/package.json').version
} catch (error) {
  console.error(`@supabase/realtime-js is not installed: run "npm ci" in ${__dirname}`)
  process.exit(3)
}
if (installed !== pinned) {
  console.error(`@supabase/realtime-js ${installed} is installed, ${pinned} is pinned: run "npm ci" in ${__dirname}`)
  process.exit(3)
}
const { RealtimeClient } = require('@supabase/realtime-js')

const frames = []
let url = null
let nextFeedId = 1000

class FakeWebSocket {
  constructor(address) {
    url = address
    this.readyState = 0
    this.binaryType = 'arraybuffer'
    setTimeout(() => {
      this.readyState = 1
      if (this.onopen) this.onopen({})
    }, 0)
  }

  send(text) {
    const frame = JSON.parse(text)
    frames.push(frame)
    const reply = (response) =>
      this.deliver({ topic: frame.topic, event: 'phx_reply', payload: { status: 'ok', response }, ref: frame.ref, join_ref: frame.join_ref })
    switch (frame.event) {
      case 'phx_join': {
        const feeds = (frame.payload.config.postgres_changes || []).map((feed) => ({ ...feed, id: nextFeedId++ }))
        reply({ postgres_changes: feeds })
        break
      }
      case 'heartbeat':
      case 'phx_leave':
      case 'presence':
        reply({})
        break
      default:
        break
    }
  }

  deliver(message) {
    setTimeout(() => {
      if (this.readyState === 1 && this.onmessage) this.onmessage({ data: JSON.stringify(message) })
    }, 0)
  }

  close(code, reason) {
    this.readyState = 3
    setTimeout(() => {
      if (this.onclose) this.onclose({ code: code || 1000, reason: reason || '', wasClean: true })
    }, 0)
  }
}

function subscribed(channel) {
  return new Promise((resolve, reject) => {
    channel.subscribe((status, error) => {
      if (status === 'SUBSCRIBED') resolve()
      else if (status !== 'CLOSED') reject(new Error(`${status}: ${error}`))
    })
  })
}

async function main() {
  const client = new RealtimeClient('ws://127.0.0.1:4000/realtime/v1', {
    params: { apikey: 'anon-key' },
    vsn: '1.0.0',
    transport: FakeWebSocket,
    heartbeatIntervalMs: 1e9,
    timeout: 10000,
  })
  await client.setAuth('token-1')

  // A document channel: private, no self-broadcast, presence under the user id.
  const doc = client.channel('doc:abc', {
    config: { private: true, broadcast: { ack: false, self: false }, presence: { key: 'user-1' } },
  })
  doc.on('broadcast', { event: 'update' }, () => {})
  doc.on('presence', { event: 'sync' }, () => {})
  await subscribed(doc)
  await doc.send({ type: 'broadcast', event: 'update', payload: { u: 'AQID' } })
  await doc.track({ state: 'viewing' })
  await doc.untrack()

  // A chat-list channel: default options, two insert feeds with equality filters.
  const list = client.channel('ios-chat-list-o1-ABCD1234')
  for (const org of ['o1', 'o2'])
    list.on('postgres_changes', { event: 'INSERT', schema: 'public', table: 'messages', filter: `org_id=eq.${org}` }, () => {})
  await subscribed(list)

  await client.setAuth('token-2')
  await client.removeChannel(doc)

  process.stdout.write(JSON.stringify({ version: installed, url, frames }))
  process.exit(0)
}

main().catch((error) => {
  console.error(error && error.stack ? error.stack : String(error))
  process.exit(1)
})

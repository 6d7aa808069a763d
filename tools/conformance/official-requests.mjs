// Has the official JavaScript clients build the requests of the operations
// that the conformance test compares with our client. Nothing goes to the
// network: a capturing fetch records each request and answers from a small
// table of canned replies. Prints one JSON object: { "<operation>": [requests] }.

import { GoTrueClient } from '@supabase/auth-js'
import { PostgrestClient } from '@supabase/postgrest-js'
import { StorageClient } from '@supabase/storage-js'

const base = 'http://127.0.0.1:54321'
const key = 'anon-key'
const storageKey = 'sb-127-auth-token'
const callback = 'https://app.example.com/auth/callback?app=ios'
const globalHeaders = { 'x-client-info': 'orbrin-ios/1.0' }

function b64url(text) {
  return Buffer.from(text).toString('base64url')
}

const farFuture = 4102444800 // 2100-01-01
const accessToken = [
  b64url(JSON.stringify({ alg: 'HS256', typ: 'JWT' })),
  b64url(JSON.stringify({ sub: 'user-1', session_id: 'session-1', aal: 'aal1', exp: farFuture, role: 'authenticated' })),
  'c2ln',
].join('.')
const user = { id: 'user-1', aud: 'authenticated', role: 'authenticated', email: 'ana@example.com', factors: [], identities: [] }
const session = {
  access_token: accessToken,
  token_type: 'bearer',
  expires_in: 3600,
  expires_at: farFuture,
  refresh_token: 'refresh-1',
  user,
}

let captured = []

function reply(method, url) {
  const path = new URL(url).pathname
  const json = (body, status = 200, headers = {}) =>
    new Response(JSON.stringify(body), { status, headers: { 'content-type': 'application/json', ...headers } })
  if (path === '/auth/v1/token' || path === '/auth/v1/verify' || /^\/auth\/v1\/factors\/[^/]+\/verify$/.test(path))
    return json(session)
  if (path === '/auth/v1/signup') return json(user)
  if (path === '/auth/v1/user') return json(user)
  if (path === '/auth/v1/logout') return new Response(null, { status: 204 })
  if (path === '/auth/v1/factors')
    return json({ id: 'f1', type: 'totp', friendly_name: 'Mac', totp: { qr_code: '<svg/>', secret: 'S', uri: 'otpauth://totp/x' } })
  if (/^\/auth\/v1\/factors\/[^/]+\/challenge$/.test(path)) return json({ id: 'c1', type: 'totp', expires_at: farFuture })
  if (/^\/auth\/v1\/factors\/[^/]+$/.test(path)) return json({ id: 'f1' })
  if (path.startsWith('/auth/v1/')) return json({})
  if (path.startsWith('/storage/v1/object/sign/')) {
    const rest = path.slice('/storage/v1/object/sign/'.length)
    if (!rest.includes('/')) return json([{ path: 'a/b.png', signedURL: '/object/sign/b/a/b.png?token=t', error: null }])
    return json({ signedURL: `/object/sign/${rest}?token=t` })
  }
  if (path.startsWith('/storage/v1/object/info/')) return json({ name: 'x', bucket_id: 'b' })
  if (path.startsWith('/storage/v1/object/') && method === 'POST') return json({ Key: 'b/x', Id: 'id-1' })
  if (path.startsWith('/storage/v1/object/') && method === 'DELETE') return json([])
  if (path.startsWith('/storage/v1/object/')) return new Response('bytes', { status: 200 })
  if (path.startsWith('/rest/v1/')) return json([], 200, { 'content-range': '*/0' })
  return json({})
}

async function capture(input, init = {}) {
  const url = typeof input === 'string' ? input : input.url
  const method = (init.method || 'GET').toUpperCase()
  const headers = {}
  new Headers(init.headers || {}).forEach((value, name) => {
    headers[name.toLowerCase()] = value
  })
  let body = null
  let bodyBase64 = null
  if (init.body != null) {
    if (typeof init.body === 'string') body = init.body
    else bodyBase64 = Buffer.from(init.body).toString('base64')
  }
  captured.push({ method, url, headers, body, bodyBase64 })
  return reply(method, url)
}

function memoryStorage() {
  const items = new Map()
  items.set(storageKey, JSON.stringify(session))
  items.set(`${storageKey}-code-verifier`, JSON.stringify('verifier-1'))
  return {
    getItem: (k) => (items.has(k) ? items.get(k) : null),
    setItem: (k, v) => items.set(k, v),
    removeItem: (k) => items.delete(k),
  }
}

async function authClient() {
  const client = new GoTrueClient({
    url: `${base}/auth/v1`,
    headers: { ...globalHeaders, Authorization: `Bearer ${key}`, apikey: key },
    storageKey,
    storage: memoryStorage(),
    flowType: 'pkce',
    autoRefreshToken: false,
    persistSession: true,
    detectSessionInUrl: false,
    fetch: capture,
  })
  await client.initialize()
  return client
}

const rest = () =>
  new PostgrestClient(`${base}/rest/v1`, {
    headers: { ...globalHeaders, apikey: key, Authorization: `Bearer ${accessToken}` },
    schema: 'public',
    fetch: capture,
  })
const storage = () =>
  new StorageClient(`${base}/storage/v1`, { ...globalHeaders, apikey: key, Authorization: `Bearer ${accessToken}` }, capture)

const ts = '2027-01-15T10:00:00.000Z'
const taskSelect = `id, seq, title, status, status_id, due_on, estimate_minutes, internal, completed_at, workspace_id, org_id, priority, created_at, recurrence,
    parent:parent_id(id, seq, title),
    subtasks:tasks!parent_id(status),
    workspaces!inner(name, slug),
    task_label_links(task_labels(id, name, color)),
    task_assignees(user_id, profiles(full_name, avatar_color)), mine:task_assignees!inner(user_id)`
const messageSelect = `id, body, author_id, created_at, edited_at, needs_reply_from, parent_message_id, has_files,
    profiles!messages_author_id_fkey(full_name, avatar_color),
    parent:parent_message_id(id, body, channel_id, deleted_at, profiles!messages_author_id_fkey(full_name, avatar_color))`

const operations = {
  // ---- auth
  auth_sign_in_password: async () => (await authClient()).signInWithPassword({ email: 'ana@example.com', password: 'Secret pass+1&' }),
  auth_sign_up: async () =>
    (await authClient()).signUp({
      email: 'ana@example.com',
      password: 'Secret-pass-1',
      options: { data: { full_name: 'Ana Nováková', locale: 'cs', terms_version: '2027-01-11' }, emailRedirectTo: callback },
    }),
  auth_otp_no_new_users: async () =>
    (await authClient()).signInWithOtp({ email: 'ana@example.com', options: { emailRedirectTo: callback, shouldCreateUser: false } }),
  auth_reset_password: async () =>
    (await authClient()).resetPasswordForEmail('ana@example.com', { redirectTo: 'https://app.example.com/auth/callback' }),
  auth_verify_token_hash: async () => (await authClient()).verifyOtp({ token_hash: 'hash-1', type: 'magiclink' }),
  auth_exchange_code: async () => (await authClient()).exchangeCodeForSession('code-1'),
  auth_update_password: async () => (await authClient()).updateUser({ password: 'Another-pass-2' }),
  auth_sign_out_local: async () => (await authClient()).signOut({ scope: 'local' }),
  auth_sign_out_others: async () => (await authClient()).signOut({ scope: 'others' }),
  auth_get_user: async () => (await authClient()).getUser(),
  auth_refresh: async () => (await authClient()).refreshSession(),
  auth_enroll_totp: async () =>
    (await authClient()).mfa.enroll({ factorType: 'totp', issuer: 'ORBRIN', friendlyName: 'Mac · 2027-01-15 10:00' }),
  auth_challenge_and_verify: async () => (await authClient()).mfa.challengeAndVerify({ factorId: 'f1', code: '123456' }),
  auth_unenroll: async () => (await authClient()).mfa.unenroll({ factorId: 'f1' }),

  // ---- tables
  tasks_page: () =>
    rest()
      .from('tasks')
      .select(taskSelect)
      .in('org_id', ['o1', 'o2'])
      .is('deleted_at', null)
      .or(`status.not.in.(done,cancelled),completed_at.gte."2027-01-08T10:00:00+00:00"`)
      .eq('mine.user_id', 'u1')
      .order('due_on', { ascending: true, nullsFirst: false })
      .order('created_at', { ascending: false, nullsFirst: false })
      .order('id', { ascending: true })
      .range(500, 999),
  tasks_overdue_count: () =>
    rest()
      .from('tasks')
      .select('id, task_assignees!inner(user_id)', { count: 'exact', head: true })
      .in('org_id', ['o1'])
      .eq('task_assignees.user_id', 'u1')
      .is('deleted_at', null)
      .not('status', 'in', '(done,cancelled)')
      .lte('due_on', '2027-01-15'),
  tasks_detail: () =>
    rest().from('tasks').select('id, seq, title, description').eq('workspace_id', 'w1').eq('seq', 42).is('deleted_at', null).limit(1),
  tasks_insert_seq: () =>
    rest()
      .from('tasks')
      .insert({ org_id: 'o1', workspace_id: 'w1', parent_id: null, title: 'Nový úkol', internal: false, position: 'a0', created_by: 'u1', requested_by: null, source: 'agency' })
      .select('seq'),
  tasks_update_position: () => rest().from('tasks').update({ position: 'a1' }).eq('id', 't1').is('deleted_at', null).select('id'),
  tasks_done_recent: () =>
    rest()
      .from('tasks')
      .select('id, seq, title, completed_at, workspace_id')
      .in('workspace_id', ['w1', 'w2'])
      .eq('status', 'done')
      .not('completed_at', 'is', null)
      .is('parent_id', null)
      .order('completed_at', { ascending: false, nullsFirst: false })
      .limit(10),
  tasks_search_ilike: () =>
    rest()
      .from('tasks')
      .select('id, seq, title, workspace_id, status, due_on')
      .in('org_id', ['o1'])
      .is('deleted_at', null)
      .ilike('title', '%50\\% off\\_now%')
      .order('updated_at', { ascending: false, nullsFirst: false })
      .limit(30),
  tasks_neq_gte_lte: () =>
    rest()
      .from('tasks')
      .select('id, seq, title, status, due_on, workspace_id, recurrence')
      .in('workspace_id', ['w1'])
      .is('deleted_at', null)
      .neq('status', 'cancelled')
      .gte('due_on', '2027-01-01')
      .lte('due_on', '2027-01-31')
      .order('due_on', { ascending: true })
      .order('id', { ascending: true })
      .range(0, 999),
  comments_with_count: () =>
    rest()
      .from('comments')
      .select('id, body, author_id, created_at', { count: 'exact' })
      .eq('target_type', 'task')
      .eq('target_id', 't1')
      .or('id.eq.p1,parent_id.eq.p1')
      .is('deleted_at', null)
      .order('created_at', { ascending: false, nullsFirst: false })
      .limit(6),
  comments_update_own: () =>
    rest().from('comments').update({ body: 'Upraveno: "ano", (ne)', edited_at: ts }).eq('id', 'c1').eq('author_id', 'u1').is('deleted_at', null).select('id'),
  task_links_or_in: () =>
    rest()
      .from('task_links')
      .select('id,company_id,contact_id,deal_id,tasks!inner(id,seq,title,status,due_on,completed_at,internal,workspace_id,workspaces(name),task_assignees(user_id,profiles(full_name)))')
      .or('company_id.in.(c1,c2),contact_id.in.(p1),deal_id.in.(d1)')
      .limit(200),
  task_labels_insert: () =>
    rest().from('task_labels').insert({ org_id: 'o1', name: 'Urgent, now', color: 'red', created_by: 'u1' }).select('id, org_id, name, color'),
  time_blocks_window: () =>
    rest()
      .from('time_blocks')
      .select('id, task_id, starts_at, ends_at')
      .eq('user_id', 'u1')
      .not('task_id', 'is', null)
      .lt('starts_at', '2027-01-16T00:00:00+01:00')
      .gt('ends_at', '2027-01-15T00:00:00+01:00')
      .order('starts_at', { ascending: true, nullsFirst: false })
      .limit(1000),
  time_blocks_delete: () => rest().from('time_blocks').delete().eq('id', 'b1').select('id'),
  messages_page: () =>
    rest()
      .from('messages')
      .select(messageSelect)
      .eq('channel_id', 'ch1')
      .is('deleted_at', null)
      .or(`created_at.lt.${ts},and(created_at.eq.${ts},id.lt.m9)`)
      .order('created_at', { ascending: false })
      .order('id', { ascending: false })
      .limit(81),
  message_reactions_delete: () =>
    rest().from('message_reactions').delete().eq('message_id', 'm1').eq('user_id', 'u1').eq('reaction', '👍'),
  favorites_insert_one: () => rest().from('favorites').insert({ user_id: 'u1', workspace_id: 'w1', item_id: null, position: 'a0' }),
  favorites_restore_many: () =>
    rest()
      .from('favorites')
      .insert([
        { id: 'f1', user_id: 'u1', workspace_id: 'w1', item_id: null, position: 'a0' },
        { id: 'f2', user_id: 'u1', workspace_id: 'w2', item_id: 'i2', position: 'a1', created_at: ts },
      ]),
  favorites_delete_in: () => rest().from('favorites').delete().in('id', ['f1', 'f2']).select('id'),
  item_views_recent: () =>
    rest()
      .from('item_views')
      .select('user_id, last_viewed_at')
      .eq('item_id', 'i1')
      .neq('user_id', 'u1')
      .order('last_viewed_at', { ascending: false, nullsFirst: false })
      .limit(20),
  items_kind_in: () =>
    rest()
      .from('items')
      .select('id, title, kind, updated_at')
      .eq('workspace_id', 'w1')
      .in('kind', ['file', 'doc'])
      .is('archived_at', null)
      .eq('is_template', false)
      .eq('internal', false)
      .order('updated_at', { ascending: false })
      .limit(5),
  deals_custom_pages: () => rest().from('deals').select('id, custom').eq('org_id', 'o1').order('id', { ascending: true }).range(1000, 1999),
  sales_snoozes_upsert: () =>
    rest()
      .from('sales_snoozes')
      .upsert(
        { user_id: 'u1', org_id: 'o1', subject_type: 'deal', subject_id: 'd1', signal: 'stale', until: '2027-01-22' },
        { onConflict: 'user_id,subject_type,subject_id,signal' },
      ),
  assistant_profiles_upsert: () =>
    rest().from('assistant_profiles').upsert({ user_id: 'u1', name: null, updated_at: '2027-01-15T10:00:00Z' }, { onConflict: 'user_id' }).select(),
  sidebar_orders_upsert: () =>
    rest()
      .from('sidebar_orders')
      .upsert({ user_id: 'u1', org_id: 'o1', list: 'spaces', ids: ['w2', 'w1'], updated_at: '2027-01-15T10:00:00Z' }, { onConflict: 'user_id,org_id,list' }),
  profiles_update_prefs: () =>
    rest()
      .from('profiles')
      .update({ notification_prefs: { mentions: true, digest: { day: 'mon' } }, email_digest: 'weekly' })
      .eq('id', 'u1')
      .select('id'),
  organizations_in: () => rest().from('organizations').select('id, require_mfa').in('id', ['o1', 'o2', 'o1']),
  rpc_people_names: () => rest().rpc('people_names', { p_ids: ['u1', 'u2'] }),
  rpc_event_occurrences: () =>
    rest()
      .rpc('event_occurrences', { p_from: '2027-01-01T00:00:00Z', p_to: '2027-02-01T00:00:00Z' })
      .in('workspace_id', ['w1', 'w2'])
      .gt('ends_at', '2027-01-01T00:00:00Z')
      .order('starts_at', { ascending: true, nullsFirst: false })
      .order('id', { ascending: true })
      .range(1000, 1999),
  rpc_my_sessions: () => rest().rpc('my_sessions'),
  rpc_send_message: () =>
    rest().rpc('send_message', {
      p_channel: 'ch1',
      p_id: 'm1',
      p_body: 'Ahoj & vítej',
      p_parent: null,
      p_files: [{ path: 'o/ch1/x-a.png', name: 'a.png', mime: 'image/png', size: 10, width: 2, height: 3 }],
    }),

  // ---- storage
  storage_upload_avatar: () =>
    storage()
      .from('avatars')
      .upload('users/u1/x1.png', Buffer.from('PNGDATA'), { cacheControl: '31536000', contentType: 'image/png', upsert: false }),
  storage_upload_space_file: () =>
    storage()
      .from('space-files')
      .upload('o1/w1/x2-Navrh_plan-2027.pdf', Buffer.from('PDF'), { cacheControl: '3600', contentType: 'application/octet-stream', upsert: false }),
  storage_download: () => storage().from('brand-assets').download('o1/b1/x3.svg'),
  storage_remove: () => storage().from('brand-assets').remove(['o1/b1/x3.svg']),
  storage_exists: () => storage().from('brand-assets').exists('o1/b1/x3.svg'),
  storage_sign: () => storage().from('space-files').createSignedUrl('o1/w1/x2.pdf', 600),
  storage_sign_download_name: () => storage().from('space-files').createSignedUrl('o1/w1/x2.pdf', 3600, { download: 'Návrh plánu.pdf' }),
  storage_sign_batch: () => storage().from('chat-files').createSignedUrls(['o1/c1/a.png', 'o1/c1/b.png'], 3600),
}

const only = process.argv.slice(2)
const result = {}
for (const [name, run] of Object.entries(operations)) {
  if (only.length && !only.includes(name)) continue
  captured = []
  const answer = await run()
  if (answer && answer.error) throw new Error(`${name}: ${answer.error.message}`)
  result[name] = captured
}
process.stdout.write(JSON.stringify(result))

-- Shared by load.lua and save.lua: reads "ACCOUNT TOKEN" lines from the file named by the
-- first script argument and builds one request per account up front, so wrk spends its time
-- on the wire and not in Lua.
local M = {}

function M.accounts(path)
  local list = {}
  for line in io.lines(path) do
    local id, token = line:match("^(%S+)%s+(%S+)$")
    if id then list[#list + 1] = { id = id, token = token } end
  end
  return list
end

function M.setup(make_body)
  local requests = {}
  local n = 0
  function init(args)
    local accounts = M.accounts(args[1] or "tokens.txt")
    for i, a in ipairs(accounts) do
      -- headers given with -H (e.g. "Connection: close" for a new connection per request)
      local headers = {}
      for k, v in pairs(wrk.headers) do headers[k] = v end
      headers["Content-Type"] = "application/x-www-form-urlencoded"
      headers["Authorization"] = "Bearer " .. a.token
      requests[i] = wrk.format("POST", "/", headers, make_body(a.id))
    end
    -- each wrk thread starts at a different account
    n = math.random(#requests) - 1
  end
  function request()
    n = n % #requests + 1
    return requests[n]
  end
  function done(summary, latency, requests_)
    local secs = summary.duration / 1e6
    io.write(string.format(
      "RESULT requests=%d rps=%.0f p50_ms=%.3f p99_ms=%.3f non200=%d errors=%d\n",
      summary.requests, summary.requests / secs, latency:percentile(50) / 1000,
      latency:percentile(99) / 1000, summary.errors.status,
      summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout))
  end
end

return M

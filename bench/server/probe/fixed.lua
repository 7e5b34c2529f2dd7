-- One fixed load request, for the library probes.
wrk.method = "POST"
wrk.body = '{"service":"LoadByGooglePlay","param":{"googleplayid":"bench-1"}}'
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
function done(s, latency)
  io.write(string.format("RESULT rps=%.0f p50_ms=%.3f p99_ms=%.3f errors=%d\n",
    s.requests / (s.duration / 1e6), latency:percentile(50) / 1000,
    latency:percentile(99) / 1000,
    s.errors.connect + s.errors.read + s.errors.write + s.errors.timeout))
end

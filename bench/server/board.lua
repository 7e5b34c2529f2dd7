-- GetBoard's top 50, as every board screen asks it (no token needed).
package.path = debug.getinfo(1, "S").source:match("^@(.*/)") .. "?.lua;" .. package.path
local common = require("common")
common.setup(function(id)
  return '{"service":"GetBoard","param":{"board":"all","limit":50}}'
end)

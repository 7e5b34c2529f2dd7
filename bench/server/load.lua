-- LoadByGooglePlay for many accounts, as the game sends it.
package.path = debug.getinfo(1, "S").source:match("^@(.*/)") .. "?.lua;" .. package.path
local common = require("common")
common.setup(function(id)
  return '{"service":"LoadByGooglePlay","param":{"googleplayid":"' .. id .. '"}}'
end)

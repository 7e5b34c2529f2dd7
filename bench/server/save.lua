-- SaveByGooglePlay of a typical record (26 characters, 4 achievements: as long as the game reads) for many accounts.
package.path = debug.getinfo(1, "S").source:match("^@(.*/)") .. "?.lua;" .. package.path
local common = require("common")
local record = "eNp1jUEKwzAMBP+icyhO0l76GSELEQtSG2QlEEr/Xju5Fbo3DaPdN2CU6li5mMATxmm+PWAATFSRExmxi2FURzKjoyt/EkL/46K5SffpOomTyi4vyf5TEsZzpmxV84Jrk9bG5w53jdJIXjz1qgCfL4iUMoI="
common.setup(function(id)
  return '{"service":"SaveByGooglePlay","param":{"googleplayid":"' .. id .. '","data":"' .. record .. '"}}'
end)

-- SaveByGooglePlay of a typical record (26 characters, 16 achievements) for many accounts.
package.path = debug.getinfo(1, "S").source:match("^@(.*/)") .. "?.lua;" .. package.path
local common = require("common")
local record = "eNp1jUEKAjEMRe+StUid0Y2XCWkI08DYQhoHRLy7qbMQBP8un/d+noBZumPnZgJXOE3z8QIHwEIduZARuxhmdSQzegzkT1IaHjetAZ2n/SQuKpvcpPrPSArhm8/Ldu9aF1xDWIOZR7lplmjq4mXMJni9AbCmNMI="
common.setup(function(id)
  return '{"service":"SaveByGooglePlay","param":{"googleplayid":"' .. id .. '","data":"' .. record .. '"}}'
end)

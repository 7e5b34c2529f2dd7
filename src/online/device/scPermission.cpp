/*
 * Checks for the storage permission first, so one already granted raises no request.
 */
#include "online/device/scPermission.h"

#include "platform/device/DeviceServices.h"

void scPermission::Start() {
    auto& services = platform::device::Services();
    if (!services.HasPermission(kWriteExternalStorage))
        services.RequestPermission(kWriteExternalStorage);
}

// The device identifier that os_get_info reports as "udid".
#pragma once

#include <string>

// The lowercase hexadecimal HMAC-SHA1, keyed with "Quorvane", of the machine id
// (/etc/machine-id, else /var/lib/dbus/machine-id); "NOT SUPPORTED" when neither can
// be read. The id itself never leaves the machine.
std::string Platform_GetDeviceId();

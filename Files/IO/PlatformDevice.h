// The device identifier: a stable text per machine that never reveals the machine id
// itself.
#pragma once

#include <string>

// Lowercase hex HMAC-SHA1, keyed with "Quorvane", of the machine id from
// /etc/machine-id (else /var/lib/dbus/machine-id), trimmed; "NOT SUPPORTED" when
// neither can be read.
std::string Platform_GetDeviceId();

// Reads the machine id from this file alone (tests); null goes back to the system's.
void Platform_SetMachineIdFile(const char* path);
